#pragma once

#include "core/import/import_file.h"
#include "core/import/import_store.h"
#include "core/providers/session_view_model.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace dravik {

class Session;

// One import, from the file to the rows written: what the file was taken to be, every setting
// the person may change, a preview of the first rows as they will be stored, the counts, and
// the write with its progress, cancel and undo.
//
// States: "choose" (no file yet), "loading", "ready" (preview shown), "error" (the file is
// refused: `errorText`), "importing", "done" (`doneText`, undo offered), "undone".
class ImportModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    // "CSV", "QIF" or "OFX".
    Q_PROPERTY(QString formatName READ formatName NOTIFY changed)
    Q_PROPERTY(bool isCsv READ isCsv NOTIFY changed)
    Q_PROPERTY(bool hasTextSettings READ hasTextSettings NOTIFY changed)
    Q_PROPERTY(QStringList encodings READ encodings CONSTANT)
    Q_PROPERTY(QString encoding READ encoding WRITE setEncoding NOTIFY changed)
    Q_PROPERTY(int encodingIndex READ encodingIndex WRITE setEncodingIndex NOTIFY changed)
    // ",", ";" and the tab, as shown.
    Q_PROPERTY(QStringList delimiterLabels READ delimiterLabels NOTIFY changed)
    Q_PROPERTY(int delimiterIndex READ delimiterIndex WRITE setDelimiterIndex NOTIFY changed)
    Q_PROPERTY(bool header READ header WRITE setHeader NOTIFY changed)
    // "None" first, then each column by its header name or "Column N".
    Q_PROPERTY(QStringList columnLabels READ columnLabels NOTIFY changed)
    Q_PROPERTY(QStringList dateFormatLabels READ dateFormatLabels CONSTANT)
    Q_PROPERTY(int dateFormatIndex READ dateFormatIndex WRITE setDateFormatIndex NOTIFY changed)
    Q_PROPERTY(bool dateAmbiguous READ dateAmbiguous NOTIFY changed)
    // 0: decimal point, 1: decimal comma.
    Q_PROPERTY(int numberStyleIndex READ numberStyleIndex WRITE setNumberStyleIndex NOTIFY changed)
    // 0: spending negative, 1: every amount spending, 2: debit and credit columns.
    Q_PROPERTY(int signRuleIndex READ signRuleIndex WRITE setSignRuleIndex NOTIFY changed)
    Q_PROPERTY(QString fileCurrency READ fileCurrency WRITE setFileCurrency NOTIFY changed)
    Q_PROPERTY(
        bool includeDuplicates READ includeDuplicates WRITE setIncludeDuplicates NOTIFY changed)
    Q_PROPERTY(bool createTags READ createTags WRITE setCreateTags NOTIFY changed)
    Q_PROPERTY(int newTagCount READ newTagCount NOTIFY changed)
    Q_PROPERTY(QString newTagsText READ newTagsText NOTIFY changed)
    // The tag names of the file the store does not have, each with what it becomes: maps of
    // name and choice, an index of tagChoiceLabels (0: a new tag, 1: no tag, then the tags).
    Q_PROPERTY(QVariantList unknownTags READ unknownTags NOTIFY changed)
    Q_PROPERTY(QStringList tagChoiceLabels READ tagChoiceLabels NOTIFY changed)
    // The first rows as they will be stored: maps of line, day, amount, title, note, tag,
    // problem (a text, empty when none) and included.
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY changed)
    // "1 250 expenses will be imported · 37 look like duplicates · 112 inflows skipped".
    Q_PROPERTY(QString countsText READ countsText NOTIFY changed)
    Q_PROPERTY(int toImport READ toImport NOTIFY changed)
    Q_PROPERTY(int duplicateCount READ duplicateCount NOTIFY changed)
    // 0 to 1 while importing.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY changed)

public:
    explicit ImportModel(QObject* parent = nullptr);
    explicit ImportModel(Session& session, QObject* parent = nullptr);
    ~ImportModel() override;

    // Reads the file at `url` (a local file URL or a path) and guesses its settings.
    Q_INVOKABLE void load(const QUrl& url);
    Q_INVOKABLE void loadPath(const QString& path);
    // The column chosen for a role ("date", "amount", "debit", "credit", "currency", "title",
    // "note", "tag") as an index of columnLabels (0: none), and its change.
    Q_INVOKABLE int column(const QString& role) const;
    Q_INVOKABLE void setColumn(const QString& role, int labelIndex);
    // What the file's tag `name` becomes: an index of tagChoiceLabels.
    Q_INVOKABLE void setTagChoice(const QString& name, int choice);
    // Writes the rows counted in `toImport`; nothing when there are none.
    Q_INVOKABLE void startImport();
    // Stops an import under way: nothing of it stays written.
    Q_INVOKABLE void cancel();
    // Takes a finished import back.
    Q_INVOKABLE void undo();

    QString state() const { return state_; }
    QString errorText() const { return errorText_; }
    QString fileName() const;
    QString formatName() const;
    bool isCsv() const { return loaded() && file_.format == import::Format::csv; }
    bool hasTextSettings() const { return loaded() && file_.format != import::Format::ofx; }
    QStringList encodings() const;
    QString encoding() const { return file_.csv.encoding; }
    void setEncoding(const QString& encoding);
    int encodingIndex() const { return int(encodings().indexOf(encoding())); }
    void setEncodingIndex(int index)
    {
        if (index >= 0 && index < encodings().size())
            setEncoding(encodings()[index]);
    }
    QStringList delimiterLabels() const;
    int delimiterIndex() const;
    void setDelimiterIndex(int index);
    bool header() const { return file_.csv.header; }
    void setHeader(bool header);
    QStringList columnLabels() const;
    QStringList dateFormatLabels() const;
    int dateFormatIndex() const;
    void setDateFormatIndex(int index);
    bool dateAmbiguous() const;
    int numberStyleIndex() const;
    void setNumberStyleIndex(int index);
    int signRuleIndex() const;
    void setSignRuleIndex(int index);
    QString fileCurrency() const;
    void setFileCurrency(const QString& code);
    bool includeDuplicates() const { return includeDuplicates_; }
    void setIncludeDuplicates(bool include);
    bool createTags() const { return createTags_; }
    void setCreateTags(bool create);
    int newTagCount() const { return int(newTagNames_.size()); }
    QString newTagsText() const;
    QVariantList unknownTags() const;
    QStringList tagChoiceLabels() const;
    QVariantList previewRows() const;
    QString countsText() const;
    int toImport() const { return counts_.toImport; }
    int duplicateCount() const { return counts_.duplicates; }
    double progress() const;
    QString doneText() const { return doneText_; }

    // For tests: every planned row.
    const QList<import::PlannedRow>& rows() const { return rows_; }

signals:
    void changed();
    void progressChanged();

private:
    bool loaded() const
    {
        return state_ == QLatin1String("ready") || state_ == QLatin1String("importing");
    }
    void onLanguageChanged() override;
    void setState(const QString& state);
    void fail(import::FileProblem problem);
    void replan();
    QCoro::Task<> loadTask(QString path);
    QCoro::Task<> refreshDuplicates(QString from, QString to);
    QCoro::Task<> importTask();
    QCoro::Task<> undoTask();
    QString problemText(import::RowProblem problem) const;
    QString amountText(std::int64_t minor, const QString& currency) const;
    QString dayText(const QString& key) const;

    QString state_ = QStringLiteral("choose");
    QString errorText_;
    QString doneText_;
    import::ImportFile file_;
    QList<import::PlannedRow> rows_;
    import::Counts counts_;
    QList<Tag> tags_;
    QHash<QString, QString> tagIds_;
    // The file's tag names the store does not have, and what each of them becomes: absent or
    // empty for a new tag, "-" for none, else the id of an existing tag.
    QStringList newTagNames_;
    QHash<QString, QString> tagChoices_;
    // Duplicate keys of the store between the days they were read for.
    QSet<QString> existing_;
    QString existingFrom_, existingTo_;
    bool includeDuplicates_ = false;
    bool createTags_ = true;
    std::shared_ptr<import::ImportProgress> progress_;
    int progressTotal_ = 0;
    QTimer progressTimer_;
    import::ImportOutcome outcome_;
};

} // namespace dravik
