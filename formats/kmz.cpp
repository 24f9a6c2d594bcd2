#include "kmz.h"

#include "error.h"
#include "kmlreader.h"
#include "kmlwriter.h"
#include "readfile.h"
#include "replacefile.h"

#include <memory>
#include <zip.h>

namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// KML text deflates to a fifth or a tenth of its size; nothing but a zip bomb comes near this. The
// bound keeps what an archive makes the reader inflate and hold to what a plain KML file would cost
// of 200 times the archive's size, and refuses a bomb before it is inflated where its entry gives
// its size.
constexpr qint64 kMaxKmzRatio = 200;

bool endsWithKml(const char* name) {
    const QByteArrayView n(name);
    if (n.size() < 4)
        return false;
    const QByteArray tail = n.last(4).toByteArray().toLower();
    return tail == ".kml";
}

} // namespace

TReadResult ReadKMZ(const QByteArray& zip, const QString& source) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* bytes = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    if (!bytes)
        FailReading(source, QString::fromUtf8(zip_error_strerror(&error)));
    const std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(bytes, ZIP_RDONLY, &error));
    if (!archive) {
        zip_source_free(bytes);
        const QString cause = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        FailReading(source, QStringLiteral("it is not a KMZ (zip) archive: %1.").arg(cause));
    }
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (!name || !endsWithKml(name))
            continue;
        const QString entrySource = QStringLiteral("%1 (%2)").arg(source, QString::fromUtf8(name));
        const qint64 limit = qMin(kMaxFileContent, kMaxKmzRatio * qint64(zip.size()));
        const auto tooLong = [&] {
            FailReading(entrySource,
                        limit < kMaxFileContent
                            ? QStringLiteral("it would inflate to more than %1 times the archive's %2 bytes; no real "
                                             "KMZ file is compressed that much.")
                                  .arg(kMaxKmzRatio)
                                  .arg(zip.size())
                            : ContentTooLong(kMaxFileContent));
        };
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool sized = zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
        if (sized && stat.size > zip_uint64_t(limit))
            tooLong();
        const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry)
            FailReading(entrySource, QString::fromUtf8(zip_strerror(archive.get())));
        // The stored size may lie; what is inflated counts, up to one byte over the limit. A stored
        // size bounds it as well, so that an archive whose header understates its content (a zip
        // bomb) costs no more memory than the header admits to.
        QByteArray kml;
        qsizetype used = 0;
        growBuffer(kml, qsizetype(sized ? stat.size + 1 : qMin<qint64>(limit + 1, 1 << 16)));
        for (;;) {
            if (used == kml.size())
                growBuffer(kml, GrownBufferSize(used, limit));
            const zip_int64_t got = zip_fread(entry.get(), kml.data() + used, zip_uint64_t(kml.size() - used));
            if (got < 0)
                FailReading(entrySource, QString::fromUtf8(zip_file_strerror(entry.get())));
            if (got == 0)
                break;
            used += qsizetype(got);
            if (sized && zip_uint64_t(used) > stat.size)
                FailReading(entrySource, QStringLiteral("it holds more than the %1 bytes its archive gives as its size.")
                                             .arg(stat.size));
            if (used > limit)
                tooLong();
        }
        kml.truncate(used);
        return ReadKML(kml, entrySource);
    }
    FailReading(source, QStringLiteral("it holds no .kml file."));
}

TReadResult LoadKMZ(const QString& fileName) {
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadKMZ(content.Bytes(), fileName); });
}

QByteArray KMZBytes(const TPOIList& records, const QString& fileName) {
    const QByteArray kml = KMLBytes(records, fileName);
    zip_error_t error;
    zip_error_init(&error);
    const auto fail = [&](const char* cause) {
        throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, QString::fromUtf8(cause)));
    };
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!out)
        fail(zip_error_strerror(&error));
    zip_source_keep(out); // stays after the archive is closed, to be read
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> outOwner(out, &zip_source_free);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    if (!archive)
        fail(zip_error_strerror(&error));
    zip_source_t* doc = zip_source_buffer(archive, kml.constData(), zip_uint64_t(kml.size()), 0);
    if (!doc || zip_file_add(archive, "doc.kml", doc, ZIP_FL_ENC_UTF_8) < 0) {
        if (doc)
            zip_source_free(doc);
        const QString cause = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        fail(cause.toUtf8().constData());
    }
    if (zip_close(archive) < 0) {
        const QString cause = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        fail(cause.toUtf8().constData());
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(out, &stat) < 0 || zip_source_open(out) < 0)
        fail(zip_error_strerror(zip_source_error(out)));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t got = zip_source_read(out, bytes.data(), stat.size);
    zip_source_close(out);
    if (got != zip_int64_t(stat.size))
        fail(zip_error_strerror(zip_source_error(out)));
    return bytes;
}

QString SaveKMZ(const TPOIList& records, const QString& fileName) {
    return ReplaceFile(fileName, KMZBytes(records, fileName));
}
