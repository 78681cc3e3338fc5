/*
 * Builds JSON text by appending to one buffer in call order, with no tree in between. Anything
 * that begins an element first goes through separate(), which writes a comma when an element
 * already stands before it. One flag is enough at any nesting depth, because a closed container is
 * itself an element of its parent. The calls must therefore be balanced and each key followed by
 * one value, as nothing here checks it.
 */
#include "core/sync/json_writer.h"

namespace dravik {

void appendJsonString(QByteArray& out, const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = s.toUtf8();
    out.append('"');
    for (char ch : utf8) {
        // Where char is signed, bytes of multi-byte characters are negative and would pass the
        // test for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20) {
                const char esc[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(esc, sizeof esc);
            } else {
                out.append(ch);
            }
        }
    }
    out.append('"');
}

void JsonWriter::separate()
{
    if (needComma_)
        out_.append(',');
    needComma_ = true;
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    out_.append('{');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    out_.append('}');
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    out_.append('[');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    out_.append(']');
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(const char* name)
{
    separate();
    // The name is not escaped, so it must hold no quote, backslash or control character.
    out_.append('"').append(name).append("\":");
    // The value that follows belongs to this member.
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::value(const QString& v)
{
    separate();
    appendJsonString(out_, v);
    return *this;
}

JsonWriter& JsonWriter::value(const std::optional<QString>& v)
{
    // Both branches call separate() themselves; calling it here too would write a second comma.
    return v ? value(*v) : null();
}

JsonWriter& JsonWriter::value(std::int64_t v)
{
    separate();
    out_.append(QByteArray::number(qint64(v)));
    return *this;
}

JsonWriter& JsonWriter::value(bool v)
{
    separate();
    out_.append(v ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null()
{
    separate();
    out_.append("null");
    return *this;
}

JsonWriter& JsonWriter::raw(const QByteArray& json)
{
    separate();
    out_.append(json);
    return *this;
}

} // namespace dravik
