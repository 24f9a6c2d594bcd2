/*
 * Reads the JSON of an account download into a TReadResult. ParseDump parses the content, repaired
 * first where needed, and then has a DumpLoader walk the favourites array and three store objects,
 * adding a record for each usable entry. An entry that lacks a needed value is skipped without a
 * message, and so is an absent list or store. Only content that does not parse gives false, while
 * a root that is no object throws.
 */
#include "dump.h"

#include "error.h"
#include "jsontree.h"
#include "trim.h"

#include <charconv>
#include <optional>

namespace {

using Kind = JsonTree::Kind;

bool isAscii(const QByteArray& bytes) {
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would pass as
    // ASCII.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// true or false only: a missing member does not count as false.
std::optional<bool> flag(const JsonTree& doc, int node) {
    if (node == JsonTree::none)
        return std::nullopt;
    if (doc.kind(node) == Kind::True)
        return true;
    if (doc.kind(node) == Kind::False)
        return false;
    return std::nullopt;
}

// The text of a scalar value, numbers as written. Null gives a null string, which still counts as
// a value, so an entry whose name is null is loaded; a missing member, an object or an array gives
// nullopt and the entry is skipped.
std::optional<QString> textValue(const JsonTree& doc, int node) {
    if (node == JsonTree::none)
        return std::nullopt;
    const std::string_view text = doc.text(node);
    switch (doc.kind(node)) {
    case Kind::String:
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    case Kind::Number:
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    case Kind::True:
        return QStringLiteral("true");
    case Kind::False:
        return QStringLiteral("false");
    case Kind::Null:
        return QString();
    default:
        return std::nullopt;
    }
}

// An integer number as written (no fraction, no exponent) in the signed 32-bit range, in 1e-6
// degree; the result is in 1e-5 degree, truncated toward zero.
std::optional<qint64> coordinateValue(const JsonTree& doc, int node) {
    if (node == JsonTree::none || doc.kind(node) != Kind::Number)
        return std::nullopt;
    const std::string_view text = doc.text(node);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: 4897070.5 stops at the point and 2147483648 is out of
    // range, so both are refused.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // 4897079 (4.897079 degrees) becomes 489707, and -15 becomes -1.
    return value / 10;
}

// Keeps references only, so the tree and the result must outlive it.
class DumpLoader {
public:
    DumpLoader(const JsonTree& doc, TReadResult& result) : doc_(doc), result_(result) {}

    void loadFavorites() {
        const int favorites = doc_.path(doc_.root(), "favorites.favorites");
        if (favorites == JsonTree::none || doc_.kind(favorites) != Kind::Array)
            return;
        for (int e = doc_.firstChild(favorites); e != JsonTree::none; e = doc_.nextSibling(e)) {
            const auto removed = flag(doc_, doc_.member(e, "removed"));
            // Only an explicit false lets an entry in; a missing or non-boolean "removed" counts
            // as removed.
            if (!removed || *removed)
                continue;
            const auto name = textValue(doc_, doc_.path(e, "favorite.name"));
            const auto id = textValue(doc_, doc_.path(e, "favorite.id"));
            const auto lon = coordinateValue(doc_, doc_.path(e, "favorite.location.longitude"));
            const auto lat = coordinateValue(doc_, doc_.path(e, "favorite.location.latitude"));
            if (name && id && lon && lat)
                result_.AddPOI(Trimmed(*name), Trimmed(*id), *lon, *lat);
        }
    }

    // Members of a store object: the member name is the identifier, shown as written and kept
    // trimmed in the record.
    void LoadStoreRoot(std::string_view storePath) {
        const int store = doc_.path(doc_.root(), storePath);
        if (store == JsonTree::none || doc_.kind(store) != Kind::Object)
            return;
        for (int e = doc_.firstChild(store); e != JsonTree::none; e = doc_.nextSibling(e)) {
            const auto removed = flag(doc_, doc_.member(e, "removed"));
            if (!removed || *removed)
                continue;
            const auto name = textValue(doc_, doc_.path(e, "value.metadata.name"));
            const auto lon = coordinateValue(doc_, doc_.path(e, "value.location.pointPosition.longitude"));
            const auto lat = coordinateValue(doc_, doc_.path(e, "value.location.pointPosition.latitude"));
            if (!name || !lon || !lat)
                continue;
            const std::string_view key = doc_.key(e);
            const int index = result_.AddPOI(Trimmed(*name),
                                             QString::fromUtf8(key.data(), qsizetype(key.size())), *lon, *lat);
            // Read back from the record, so that trimming works on the bytes as stored there and
            // not on the UTF-8 key.
            const QByteArray id = QByteArray(result_.records.Last().id.toByteArray());
            const QByteArray trimmedId = Trimmed(id);
            // Trimming can only shorten, so equal sizes mean nothing changed. A key " 42 " goes
            // from four bytes to two: the record gets "42" and the shown entry keeps " 42 ".
            if (trimmedId.size() != id.size()) {
                // The entry keeps showing the id as written.
                const QString name = result_.Name(index);
                // Name and detail are taken before SetId changes the id they are to preserve.
                const QString shown = result_.Detail(index);
                result_.records.SetId(index, trimmedId);
                // The record was just added, so an entry for it would be the last one; replacing
                // that keeps the record from having two.
                if (!result_.shown.empty() && result_.shown.back().record == index)
                    result_.shown.back() = {index, name, shown};
                else
                    result_.shown.push_back({index, name, shown});
            }
        }
    }

private:
    const JsonTree& doc_;
    TReadResult& result_;
};

} // namespace

// `result` is untouched until a parse has succeeded and the root is known to be an object. Setting
// `loaded` is left to the caller.
bool ParseDump(const QByteArray& content, TReadResult& result, const QString& source) {
    JsonTree doc;
    // First attempt: the content as it is, which must be plain ASCII.
    bool parsed = isAscii(content) && doc.parse(content);
    if (!parsed) {
        const QByteArray repaired = RepairDumpText(content);
        QByteArrayView text(repaired);
        // RepairDumpText leaves a byte-order mark in place, so its three bytes are cut off before
        // parsing.
        if (text.startsWith("\xEF\xBB\xBF"))
            text = text.sliced(3);
        parsed = doc.parse(text);
    }
    if (!parsed)
        return false;
    if (doc.kind(doc.root()) != Kind::Object)
        throw PinmarqError(
            QStringLiteral(
                "The download \"%1\" cannot be read: its JSON document is not an object (invalid type).")
                .arg(source));
    DumpLoader loader(doc, result);
    // The order of these calls is the order of the records. Nothing here compares entries, so a
    // place listed in two of the sources is passed to AddPOI twice.
    loader.loadFavorites();
    loader.LoadStoreRoot("stores.nav-favorites-root");
    loader.LoadStoreRoot("stores.nav-homes-root");
    loader.LoadStoreRoot("stores.nav-works-root");
    return true;
}

TReadResult LoadDump(const QString& fileName) {
    const QByteArray content = ReadDumpContent(fileName);
    TReadResult result;
    result.loaded = ParseDump(content, result, fileName);
    return result;
}
