#pragma once

#include "core/db/records.h"
#include "core/providers/session_view_model.h"
#include "core/widgets/tag_value.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace dravik {

class Session;

// The tag icon key a plan tile shows: the key of the item's tag when that tag is among
// `tags`, nothing otherwise (no tag, or one deleted since).
std::optional<QString> planTagIcon(const WishlistItem& item, const QList<TagValue>& tags);

// What `PlanTile` (the calendar's plan row) shows for one item.
class PlanTileModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The item, a map (planToVariant).
    Q_PROPERTY(QVariant plan READ plan WRITE setPlan NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasTag READ hasTag NOTIFY changed)
    // The tag's icon key when hasTag.
    Q_PROPERTY(QString tagIcon READ tagIcon NOTIFY changed)
    // The stored priority (the dot is violet outside 1 to 3).
    Q_PROPERTY(int priority READ priority NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(bool hasAmount READ hasAmount NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)

public:
    explicit PlanTileModel(QObject* parent = nullptr);
    explicit PlanTileModel(Session& session, QObject* parent = nullptr);
    ~PlanTileModel() override;

    QVariant plan() const { return plan_; }
    void setPlan(const QVariant& v);
    QString title() const { return item_.title; }
    bool hasTag() const { return tagIcon_.has_value(); }
    QString tagIcon() const { return tagIcon_.value_or(QString()); }
    int priority() const { return int(item_.priority); }
    QString amountText() const;
    bool hasAmount() const { return item_.amountMinor != 0; }
    QString currency() const;

signals:
    void changed();

private:
    void attached(Session& session) override;
    void update();

    QVariant plan_;
    WishlistItem item_;
    std::optional<QString> tagIcon_;
};

} // namespace dravik
