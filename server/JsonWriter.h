// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstring>
#include <string_view>

namespace plimtok::server {

// Writes JSON straight into one buffer reserved up front: no object, array
// or value is built on the way. Texts are escaped as JSON requires (the
// quote, the backslash, the control characters) and as Qt's own writer
// does it, so the bytes read back the same in every client.
class JsonWriter {
  public:
    explicit JsonWriter(qsizetype expectedBytes);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The next member's name: one of the program's own ASCII words, with
    // nothing to escape.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(QStringView text);
    JsonWriter& value(qint64 number);
    JsonWriter& value(int number) { return value(static_cast<qint64>(number)); }
    // Text the program made itself, plain ASCII with nothing to escape
    // (a date, an address of the API), written as it is.
    JsonWriter& asciiValue(std::string_view text);

    // The JSON written so far; the writer is empty afterwards.
    QByteArray take();

  private:
    // Room for at least `bytes` more at the cursor.
    char* room(qsizetype bytes);
    void put(char c) { *room(1) = c, ++used_; }
    void put(std::string_view bytes) {
        std::memcpy(room(static_cast<qsizetype>(bytes.size())), bytes.data(), bytes.size());
        used_ += static_cast<qsizetype>(bytes.size());
    }
    // The comma before a member or element, unless it is the first.
    void separate();
    void quoted(QStringView text);

    QByteArray buffer_;
    qsizetype used_ = 0;
    bool first_ = true;
    bool afterKey_ = false;
};

} // namespace plimtok::server
