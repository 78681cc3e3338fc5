/*
 * Takes a bank file from choice to stored expenses, steered by the string in state_: "loading",
 * "ready", "importing", then "done" or "undone", with "error" for a file that cannot be used.
 * loadTask() fills tags_ and file_; settings that alter how rows are read change file_ and call
 * replan(), which derives rows, duplicates, new tags and counts afresh. importTask() writes the
 * plan and undoTask() reverts it from outcome_. The model can be destroyed during a co_await, so
 * each task checks a QPointer before it touches members again.
 */
#include "features/import/import_model.h"

#include "core/import/text_file.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/sync_scheduler.h"
#include "core/state/state_scope.h"
#include "core/utils/money.h"
#include "l10n/app_localizations.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <algorithm>

namespace dravik {

using namespace dravik::import;

namespace {

// Limits the preview alone; the counts and the import cover all of rows_.
constexpr int kPreviewRows = 50;

// Colours of tags the import makes, taken in turn: the palette's tag colours.
const char* const kNewTagColors[]
    = {"#F0B13F", "#419AED", "#5AAE69", "#D977BF", "#F5688A", "#9585F4"};

// The pointer leads into `m` itself: setColumn() passes the real mapping to write through it,
// column() a copy just to read. An unknown role gives null, which both callers test.
int* slotOf(Mapping& m, const QString& role)
{
    if (role == QLatin1String("date"))
        return &m.date;
    if (role == QLatin1String("amount"))
        return &m.amount;
    if (role == QLatin1String("debit"))
        return &m.debit;
    if (role == QLatin1String("credit"))
        return &m.credit;
    if (role == QLatin1String("currency"))
        return &m.currency;
    if (role == QLatin1String("title"))
        return &m.title;
    if (role == QLatin1String("note"))
        return &m.note;
    if (role == QLatin1String("tag"))
        return &m.tag;
    return nullptr;
}

} // namespace

ImportModel::ImportModel(QObject* parent)
    : SessionViewModel(parent)
{
    // The worker counts rows; the window looks at the count a few times a second.
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, &ImportModel::progressChanged);
}

ImportModel::ImportModel(Session& session, QObject* parent)
    : ImportModel(parent)
{
    attach(session);
}

// progress_ is shared with importTask(), so the flag outlives this object and can still be read
// there.
ImportModel::~ImportModel()
{
    // An import under way when the sheet goes is cancelled, not left to finish unseen.
    if (progress_)
        progress_->cancelled = true;
}

void ImportModel::onLanguageChanged()
{
    if (!file_.path.isEmpty() || !rows_.isEmpty())
        replan();
    emit changed();
}

void ImportModel::setState(const QString& state)
{
    // Notifies even when the state stays the same, because callers set errorText_ or doneText_
    // just before and rely on this signal to show them.
    state_ = state;
    emit changed();
}

void ImportModel::fail(FileProblem problem)
{
    const AppLocalizations& t = texts();
    switch (problem) {
    case FileProblem::notText:
        errorText_ = t.importNotText();
        break;
    case FileProblem::tooLarge:
        errorText_ = t.importTooLarge();
        break;
    case FileProblem::lineTooLong:
        errorText_ = t.importLineTooLong();
        break;
    case FileProblem::unreadable:
        errorText_ = t.importUnreadable();
        break;
    case FileProblem::empty:
        errorText_ = t.importEmpty();
        break;
    case FileProblem::noColumns:
        errorText_ = t.importNoColumns();
        break;
    }
    setState(QStringLiteral("error"));
}

void ImportModel::load(const QUrl& url)
{
    loadPath(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

void ImportModel::loadPath(const QString& path)
{
    // Refused during an import, which works on the rows and tags that a new file would replace.
    if (!session() || state_ == QLatin1String("importing") || path.isEmpty())
        return;
    setState(QStringLiteral("loading"));
    session()->startBackground(loadTask(path));
}

// `path` is taken by value: the task goes on after its caller has returned, so a reference could
// dangle.
QCoro::Task<> ImportModel::loadTask(QString path)
{
    QPointer<ImportModel> self(this);
    auto db = container()->read(dbProvider);
    QList<Tag> tags;
    // If the tags cannot be read the list stays empty and the file still opens, with its tag names
    // treated as new.
    try {
        auto read = liveTags(*db);
        tags = co_await std::move(read);
    } catch (...) {
    }
    if (!self)
        co_return;
    tags_ = tags;
    tagIds_ = tagIndex(tags);
    try {
        file_ = loadFile(path);
        file_.path = path;
    } catch (const FileError& e) {
        // Drops the file loaded before and keeps only the path, so fileName() names the one that
        // failed.
        file_ = {};
        file_.path = path;
        fail(e.problem);
        co_return;
    }
    // These keys belong to an earlier read. Clearing the range makes replan() ask the store again,
    // even for the same days.
    existing_.clear();
    existingFrom_.clear();
    existingTo_.clear();
    // Set without setState(), as replan() sends the signal once the rows match the new file.
    state_ = QStringLiteral("ready");
    replan();
}

void ImportModel::replan()
{
    rows_ = plan(file_);
    // The first and last day among the readable rows. Day keys are year first with fixed widths,
    // so comparing them as text follows the calendar: 2025-02-27 comes before 2025-03-02. This
    // runs before markDuplicates(), while rows that turn out to be duplicates still count towards
    // the range.
    QString from, to;
    for (const PlannedRow& r : rows_)
        if (r.problem == RowProblem::none) {
            if (from.isEmpty() || r.spentOn < from)
                from = r.spentOn;
            if (to.isEmpty() || r.spentOn > to)
                to = r.spentOn;
        }
    markDuplicates(rows_, existing_);
    // plan() and markDuplicates() know nothing of the user's switch, so it is applied here, before
    // new tags and counts are taken from `included`.
    for (PlannedRow& r : rows_)
        if (r.problem == RowProblem::duplicate)
            r.included = includeDuplicates_;
    // Only included rows ask for a tag, so one used solely by skipped rows is not made. Names with
    // the same tagKey() are listed once, in the spelling of the first row.
    newTagNames_.clear();
    QSet<QString> seen;
    for (const PlannedRow& r : rows_) {
        const QString key = tagKey(r.tagName);
        if (r.included && !key.isEmpty() && !tagIds_.contains(key) && !seen.contains(key)) {
            seen.insert(key);
            newTagNames_.append(r.tagName.simplified());
        }
    }
    counts_ = countRows(rows_);
    // Sent before the store is asked, so the rows appear at once; refreshDuplicates() plans again
    // when the answer is in.
    emit changed();
    // The store's expenses of the file's days, read once for a range and then kept.
    if (!from.isEmpty() && session()
        && (existingFrom_.isEmpty() || from < existingFrom_ || to > existingTo_))
        session()->startBackground(refreshDuplicates(from, to));
}

// Ends in another replan(), which stops there because the range kept now covers the file. After a
// read of 1 to 31 March, a plan for 5 to 20 March reads nothing, while one that reaches 2 April
// reads again.
QCoro::Task<> ImportModel::refreshDuplicates(QString from, QString to)
{
    QPointer<ImportModel> self(this);
    auto db = container()->read(dbProvider);
    QSet<QString> keys;
    try {
        auto read = duplicateKeysBetween(*db, from, to);
        keys = co_await std::move(read);
    } catch (...) {
        // The old range is left in place, so the next replan() tries the read again.
        co_return;
    }
    // During the read the model may have been destroyed or its file dropped.
    if (!self || !self->loaded())
        co_return;
    // Keys and range are replaced together; replan() trusts existing_ for exactly the days between
    // the two ends.
    self->existing_ = keys;
    self->existingFrom_ = from;
    self->existingTo_ = to;
    self->replan();
}

int ImportModel::column(const QString& role) const
{
    Mapping m = file_.csv.mapping;
    const int* slot = slotOf(m, role);
    // Columns count from 0 with -1 for none, labels from 0 with "none" first: column 2 is label 3
    // and an unmapped role is label 0. setColumn() subtracts the same 1.
    return slot ? *slot + 1 : 0;
}

void ImportModel::setColumn(const QString& role, int labelIndex)
{
    int* slot = slotOf(file_.csv.mapping, role);
    if (!slot || !isCsv())
        return;
    *slot = labelIndex - 1;
    // Choosing a debit or credit column also selects the rule that uses it. Setting the column
    // back to none leaves the rule as it is.
    if ((role == QLatin1String("debit") || role == QLatin1String("credit")) && labelIndex > 0)
        file_.csv.signRule = SignRule::debitCredit;
    replan();
}

QString ImportModel::fileName() const
{
    return QFileInfo(file_.path).fileName();
}

QString ImportModel::formatName() const
{
    switch (file_.format) {
    case Format::csv:
        return QStringLiteral("CSV");
    case Format::qif:
        return QStringLiteral("QIF");
    case Format::ofx:
        return QStringLiteral("OFX");
    }
    return {};
}

QStringList ImportModel::encodings() const
{
    return import::encodings();
}

void ImportModel::setEncoding(const QString& encoding)
{
    if (!hasTextSettings() || encoding == file_.csv.encoding)
        return;
    // Reading the text under another encoding can fail just as a first load can, and then ends in
    // the same error state without a new plan.
    try {
        import::setEncoding(file_, encoding);
    } catch (const FileError& e) {
        fail(e.problem);
        return;
    }
    replan();
}

QStringList ImportModel::delimiterLabels() const
{
    // This order is the index that delimiterIndex() and setDelimiterIndex() use: 0 comma, 1
    // semicolon, 2 tab.
    return {QStringLiteral(","), QStringLiteral(";"), texts().importDelimiterTab()};
}

int ImportModel::delimiterIndex() const
{
    const QChar delimiter = file_.csv.delimiter;
    return delimiter == u';' ? 1 : delimiter == u'\t' ? 2 : 0;
}

void ImportModel::setDelimiterIndex(int index)
{
    if (!isCsv() || index == delimiterIndex() || index < 0 || index > 2)
        return;
    const QChar delimiter = index == 1 ? QChar(u';') : index == 2 ? QChar(u'\t') : QChar(u',');
    try {
        import::setDelimiter(file_, delimiter);
    } catch (const FileError& e) {
        fail(e.problem);
        return;
    }
    replan();
}

void ImportModel::setHeader(bool header)
{
    if (!isCsv() || header == file_.csv.header)
        return;
    // csvRows holds the first line in both cases, so the file need not be read again.
    file_.csv.header = header;
    replan();
}

QStringList ImportModel::columnLabels() const
{
    const AppLocalizations& t = texts();
    // The leading "none" shifts the labels by one against the columns, as column() and setColumn()
    // expect.
    QStringList labels{t.importColumnNone()};
    if (!isCsv() || file_.csvRows.isEmpty())
        return labels;
    // Rows can differ in length, so the widest of the first 50 decides: rows of 3, 5 and 4 cells
    // give five columns and, with "none", six labels.
    qsizetype width = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(file_.csvRows.size(), 50); ++i)
        width = std::max(width, file_.csvRows[i].size());
    const QStringList& first = file_.csvRows.front();
    for (qsizetype c = 0; c < width; ++c) {
        // A header cell that is missing or blank falls back to the column's number, counted from
        // 1.
        const QString name
            = file_.csv.header && c < first.size() ? first[c].simplified() : QString();
        labels.append(name.isEmpty() ? t.importColumn(QString::number(c + 1)) : name);
    }
    return labels;
}

QStringList ImportModel::dateFormatLabels() const
{
    QStringList labels;
    for (DateFormat f : kDateFormats)
        labels.append(pattern(f));
    return labels;
}

int ImportModel::dateFormatIndex() const
{
    const DateFormat f = file_.format == Format::qif ? file_.qif.dateFormat : file_.csv.dateFormat;
    // A format that is not in the table gives the table's length, an index without a label.
    return int(
        std::find(std::begin(kDateFormats), std::end(kDateFormats), f) - std::begin(kDateFormats));
}

void ImportModel::setDateFormatIndex(int index)
{
    if (!hasTextSettings() || index < 0 || index >= int(std::size(kDateFormats)))
        return;
    if (file_.format == Format::qif)
        file_.qif.dateFormat = kDateFormats[index];
    else
        file_.csv.dateFormat = kDateFormats[index];
    replan();
}

bool ImportModel::dateAmbiguous() const
{
    // More than one candidate means the dates did not settle the format: 03/04/2025 can be read
    // day first or month first.
    const auto& candidates
        = file_.format == Format::qif ? file_.qif.dateCandidates : file_.csv.dateCandidates;
    return hasTextSettings() && candidates.size() > 1;
}

int ImportModel::numberStyleIndex() const
{
    const NumberStyle s
        = file_.format == Format::qif ? file_.qif.numberStyle : file_.csv.numberStyle;
    return s == NumberStyle::decimalComma ? 1 : 0;
}

void ImportModel::setNumberStyleIndex(int index)
{
    if (!hasTextSettings())
        return;
    const NumberStyle s = index == 1 ? NumberStyle::decimalComma : NumberStyle::decimalPoint;
    if (file_.format == Format::qif)
        file_.qif.numberStyle = s;
    else
        file_.csv.numberStyle = s;
    replan();
}

int ImportModel::signRuleIndex() const
{
    // These numbers have to stay in step with setSignRuleIndex(), which maps them back.
    switch (file_.csv.signRule) {
    case SignRule::outflowsNegative:
        return 0;
    case SignRule::outflowsPositive:
        return 1;
    case SignRule::debitCredit:
        return 2;
    }
    return 0;
}

void ImportModel::setSignRuleIndex(int index)
{
    if (!isCsv() || index < 0 || index > 2)
        return;
    file_.csv.signRule = index == 0 ? SignRule::outflowsNegative
        : index == 1                ? SignRule::outflowsPositive
                                    : SignRule::debitCredit;
    replan();
}

QString ImportModel::fileCurrency() const
{
    return file_.format == Format::qif ? file_.qif.currency : file_.csv.fixedCurrency;
}

void ImportModel::setFileCurrency(const QString& code)
{
    // " eur " is taken as "EUR", while "EURO" is ignored for its length. Only the length is
    // tested, not whether such a currency exists.
    const QString c = code.trimmed().toUpper();
    if (!hasTextSettings() || c.size() != 3 || c == fileCurrency())
        return;
    if (file_.format == Format::qif)
        file_.qif.currency = c;
    else
        file_.csv.fixedCurrency = c;
    replan();
}

void ImportModel::setIncludeDuplicates(bool include)
{
    if (include == includeDuplicates_)
        return;
    includeDuplicates_ = include;
    // Without a file there is nothing to plan, but the choice is kept and applies to the next one.
    if (loaded())
        replan();
    else
        emit changed();
}

void ImportModel::setCreateTags(bool create)
{
    if (create == createTags_)
        return;
    // No new plan is needed: previewRows() and importTask() look at the switch themselves when
    // they run.
    createTags_ = create;
    emit changed();
}

namespace {
// Marks "no tag" in tagChoices_. A name without an entry there gets a new tag, and any other value
// is the id of a known one.
const QString kNoTag = QStringLiteral("-");
} // namespace

QVariantList ImportModel::unknownTags() const
{
    QVariantList out;
    for (const QString& name : newTagNames_) {
        const QString choice = tagChoices_.value(tagKey(name));
        // Follows tagChoiceLabels(): 0 is a new tag, 1 no tag, and tags_[i] is i + 2, so the third
        // known tag is choice 4.
        int index = 0;
        if (choice == kNoTag) {
            index = 1;
        } else if (!choice.isEmpty()) {
            for (int i = 0; i < tags_.size(); ++i)
                if (tags_[i].id == choice)
                    index = i + 2;
        }
        out.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("choice"), index}});
    }
    return out;
}

QStringList ImportModel::tagChoiceLabels() const
{
    const AppLocalizations& t = texts();
    QStringList labels{t.importNewTag(), t.noTag()};
    for (const Tag& tag : tags_)
        labels.append(tag.name);
    return labels;
}

void ImportModel::setTagChoice(const QString& name, int choice)
{
    // Choices are stored by key rather than by position, so they hold when replan() lists the new
    // names in another order.
    const QString key = tagKey(name);
    if (choice <= 0)
        tagChoices_.remove(key);
    else if (choice == 1)
        tagChoices_.insert(key, kNoTag);
    else if (choice - 2 < tags_.size())
        tagChoices_.insert(key, tags_[choice - 2].id);
    else
        return;
    emit changed();
}

QString ImportModel::newTagsText() const
{
    const AppLocalizations& t = texts();
    const QLocale locale(textLanguage());
    // The count is passed as a number and again as text in the digits of the interface language.
    return t.importNewTags(int(newTagNames_.size()), locale.toString(newTagNames_.size()))
        + QStringLiteral(": ") + newTagNames_.join(QStringLiteral(", "));
}

QString ImportModel::problemText(RowProblem problem) const
{
    const AppLocalizations& t = texts();
    switch (problem) {
    case RowProblem::none:
        return {};
    case RowProblem::badDate:
        return t.importProblemDate();
    case RowProblem::badAmount:
        return t.importProblemAmount();
    case RowProblem::noAmount:
        return t.importProblemNoAmount();
    case RowProblem::inflow:
        return t.importProblemInflow();
    case RowProblem::duplicate:
        return t.importProblemDuplicate();
    }
    return {};
}

QString ImportModel::amountText(std::int64_t minor, const QString& currency) const
{
    if (currency == QLatin1String("RUB") || currency == QLatin1String("USD"))
        return Money::format(minor, currencyFromCode(currency));
    // Other currencies keep their code: they are totalled with roubles but not shown as such.
    const std::uint64_t m
        = minor < 0 ? std::uint64_t(0) - std::uint64_t(minor) : std::uint64_t(minor);
    // The magnitude is computed unsigned, so even the lowest 64-bit value can be negated. For
    // -1205 in "EUR" it is 1205, giving "-12.05 EUR"; padding the remainder to two digits keeps
    // the zero in 05.
    return QStringLiteral("%1%2.%3 %4")
        .arg(minor < 0 ? QStringLiteral("-") : QString())
        .arg(m / 100)
        .arg(m % 100, 2, 10, QLatin1Char('0'))
        .arg(currency);
}

QString ImportModel::dayText(const QString& key) const
{
    const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? QLocale(textLanguage()).toString(day, QLocale::ShortFormat) : key;
}

QVariantList ImportModel::previewRows() const
{
    QVariantList out;
    const int n = std::min<int>(int(rows_.size()), kPreviewRows);
    for (int i = 0; i < n; ++i) {
        const PlannedRow& r = rows_[i];
        // Rows with any other problem show a blank amount instead of a figure that will not be
        // imported.
        const bool hasAmount = r.problem == RowProblem::none || r.problem == RowProblem::duplicate;
        QString tag = r.tagName;
        // Shows the tag the import would give. A name the store lacks follows the user's choice:
        // cleared for "no tag", or when nothing is chosen and createTags_ is off, and replaced by
        // the name of the tag it is mapped to.
        if (!tag.isEmpty() && !tagIds_.contains(tagKey(tag))) {
            const QString choice = tagChoices_.value(tagKey(tag));
            if (choice == kNoTag || (choice.isEmpty() && !createTags_))
                tag.clear();
            for (const Tag& known : tags_)
                if (!choice.isEmpty() && known.id == choice)
                    tag = known.name;
        }
        out.append(QVariantMap{{QStringLiteral("line"), r.line},
            {QStringLiteral("day"), dayText(r.spentOn)},
            {QStringLiteral("amount"),
                hasAmount ? amountText(r.amountMinor, r.currency) : QString()},
            {QStringLiteral("title"), r.title}, {QStringLiteral("note"), r.note},
            {QStringLiteral("tag"), tag}, {QStringLiteral("problem"), problemText(r.problem)},
            {QStringLiteral("included"), r.included}});
    }
    return out;
}

QString ImportModel::countsText() const
{
    const AppLocalizations& t = texts();
    const QLocale locale(textLanguage());
    // The first part is shown even at 0; the others appear only when they count something.
    QStringList parts{t.importWillImport(counts_.toImport, locale.toString(counts_.toImport))};
    if (counts_.duplicates > 0)
        parts.append(t.importDuplicates(counts_.duplicates, locale.toString(counts_.duplicates)));
    if (counts_.inflows > 0)
        parts.append(t.importInflows(counts_.inflows, locale.toString(counts_.inflows)));
    if (counts_.unreadable > 0)
        parts.append(
            t.importUnreadableRows(counts_.unreadable, locale.toString(counts_.unreadable)));
    return parts.join(QStringLiteral(" · "));
}

double ImportModel::progress() const
{
    if (!progress_ || progressTotal_ <= 0)
        return 0;
    // With 250 of 1000 rows done this is 0.25; the cap keeps the bar within its range.
    return std::min(1.0, double(progress_->done.load()) / progressTotal_);
}

void ImportModel::startImport()
{
    if (!session() || state_ != QLatin1String("ready") || counts_.toImport == 0)
        return;
    // Each run gets its own object, so a cancel of an earlier run cannot stop this one.
    progress_ = std::make_shared<ImportProgress>();
    progressTotal_ = counts_.toImport;
    progressTimer_.start();
    // Leaving "ready" before the task starts makes a second click fail the test above.
    setState(QStringLiteral("importing"));
    session()->startBackground(importTask());
}

QCoro::Task<> ImportModel::importTask()
{
    QPointer<ImportModel> self(this);
    auto db = container()->read(dbProvider);
    auto scheduler = container()->read(syncSchedulerProvider);
    // A copy, so ids made for this run do not stay in the model's index if the write fails or is
    // cancelled.
    QHash<QString, QString> tagIds = tagIds_;
    QList<NewTag> newTags;
    int made = 0;
    for (const QString& name : newTagNames_) {
        const QString choice = tagChoices_.value(tagKey(name));
        if (choice == kNoTag)
            continue;
        if (!choice.isEmpty()) {
            // Mapped onto a tag the store has.
            tagIds.insert(tagKey(name), choice);
            continue;
        }
        if (!createTags_)
            continue;
        // The counter moves only for tags really made, and the seventh takes the first of the six
        // colours again.
        NewTag t{QUuid::createUuid().toString(QUuid::WithoutBraces), name,
            QString::fromLatin1(kNewTagColors[made++ % std::size(kNewTagColors)])};
        tagIds.insert(tagKey(t.name), t.id);
        newTags.append(t);
    }
    // Keeps the counter alive for the write even if the model goes and drops its own pointer.
    const std::shared_ptr<ImportProgress> progress = progress_;
    ImportOutcome outcome;
    bool failed = false;
    try {
        auto write = writeImport(*db, rows_, std::move(tagIds), std::move(newTags), progress);
        outcome = co_await std::move(write);
    } catch (...) {
        failed = true;
    }
    // Comes before the check of `self`: rows already written need a sync even when the sheet has
    // been closed. The scheduler was fetched before the wait for the same reason.
    if (!failed && !outcome.cancelled)
        scheduler->scheduleSync();
    if (!self)
        co_return;
    self->progressTimer_.stop();
    const AppLocalizations& t = self->texts();
    // Both cases return to "ready" with the plan intact, so the import can be started again.
    // Dropping progress_ puts progress() back to 0.
    if (failed || outcome.cancelled) {
        self->errorText_ = failed ? t.importFailed() : t.importCancelled();
        self->progress_.reset();
        self->setState(QStringLiteral("ready"));
        co_return;
    }
    // Kept for undoTask(), which needs to know what this run wrote.
    self->outcome_ = outcome;
    const int n = int(outcome.expenseIds.size());
    self->doneText_ = t.importDone(n, QLocale(self->textLanguage()).toString(n));
    self->errorText_.clear();
    self->setState(QStringLiteral("done"));
    // The timer has stopped, so this last signal brings the bar to its final count.
    emit self->progressChanged();
}

void ImportModel::cancel()
{
    // Only raises the flag; the state changes when importTask() resumes and sees the outcome.
    if (progress_ && state_ == QLatin1String("importing"))
        progress_->cancelled = true;
}

void ImportModel::undo()
{
    if (!session() || state_ != QLatin1String("done"))
        return;
    // Borrowing the "importing" state blocks loadPath(), startImport() and a second undo() until
    // the task ends.
    setState(QStringLiteral("importing"));
    session()->startBackground(undoTask());
}

QCoro::Task<> ImportModel::undoTask()
{
    QPointer<ImportModel> self(this);
    auto db = container()->read(dbProvider);
    auto scheduler = container()->read(syncSchedulerProvider);
    bool failed = false;
    try {
        auto undo = undoImport(*db, outcome_);
        co_await std::move(undo);
    } catch (...) {
        failed = true;
    }
    if (!failed)
        scheduler->scheduleSync();
    if (!self)
        co_return;
    const AppLocalizations& t = self->texts();
    // outcome_ is untouched, so going back to "done" lets the undo be tried again.
    if (failed) {
        self->setState(QStringLiteral("done"));
        co_return;
    }
    self->doneText_ = t.importUndone();
    // Neither startImport() nor undo() accepts this state; loading a file begins a new round.
    self->setState(QStringLiteral("undone"));
}

} // namespace dravik
