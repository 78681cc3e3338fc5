#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

// Writes compact JSON with members in the order they are added (QJsonObject would sort
// them). Strings are escaped as JSON requires and written as UTF-8.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Starts a member of the current object; the next value is its value.
    JsonWriter& key(const char* name);

    JsonWriter& value(const QString& v);
    JsonWriter& value(const std::optional<QString>& v);
    JsonWriter& value(std::int64_t v);
    JsonWriter& value(bool v);
    JsonWriter& null();

    // Appends text that is already JSON (an element of the current array or a member value).
    JsonWriter& raw(const QByteArray& json);

    const QByteArray& bytes() const { return out_; }
    QByteArray take() { return std::move(out_); }
    void reserve(qsizetype n) { out_.reserve(n); }

private:
    void separate();

    QByteArray out_;
    // Whether the next element of the current container needs a comma before it.
    bool needComma_ = false;
};

void appendJsonString(QByteArray& out, const QString& s);

} // namespace dravik
