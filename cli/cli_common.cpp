/*
 * Gives the commands checked output, messages on stderr, code page options and text for
 * coordinates and JSON. Failed writes to stdout are thrown as PinmarqError, while bad arguments
 * are reported at once and come back as a status, false or an empty optional. Options that are
 * understood are removed from args, leaving the rest for the command to judge.
 */
#include "cli_common.h"

#include "codepage.h"
#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const damagedWarning = "The file is damaged and some bytes were skipped.";

namespace {

[[noreturn]] void failOutput(int error) {
    throw PinmarqError(QStringLiteral("Cannot write to the standard output: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

void writeOut(const QByteArray& utf8) {
    // Cleared first so that a stale value is not reported as the cause; if the write sets none,
    // EIO stands in.
    errno = 0;
    if (std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout) !=
        static_cast<size_t>(utf8.size()))
        failOutput(errno ? errno : EIO);
}

void finishOut() {
    errno = 0;
    // The stream's error flag stays set, so ferror also catches an earlier failed write when the
    // flush itself succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        failOutput(errno ? errno : EIO);
}

void writeErr(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

int usageError(const QString& text) {
    writeErr(QStringLiteral("pinmarq-cli: ") + text + QStringLiteral("\nTry 'pinmarq-cli --help'."));
    return ExitUsage;
}

std::optional<int> takeCodePageOption(QStringList& args, const QString& option, int absent) {
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return absent;
    // A missing value becomes an empty string, which fails toInt and ends in the usage error.
    const QString value = at + 1 < args.size() ? args.at(at + 1).toLower() : QString();
    bool ok = false;
    int page = value.toInt(&ok);
    if (value == u"utf-8" || value == u"utf8")
        page = kUtf8CodePage, ok = true;
    if (!ok || !IsSupportedCodePage(page)) {
        usageError(QStringLiteral("%1 needs one of 874, 932, 936, 949, 950, 1250 to 1258, or utf-8.").arg(option));
        return std::nullopt;
    }
    // Only the first occurrence is taken; a repeated option stays in args.
    args.remove(at, 2);
    return page;
}

bool applyCodePageOption(QStringList& args) {
    const std::optional<int> page = takeCodePageOption(args, QStringLiteral("--codepage"), CodePageFromEnvironment());
    if (page)
        SetSystemCodePage(*page);
    return page.has_value();
}

// The sign is kept apart because the whole part may be 0: -5 gives "-0.00005".
QByteArray degreesText(qint64 value) {
    const bool negative = value < 0;
    // Negated as unsigned, since the lowest qint64 has no positive counterpart.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QByteArray fraction = QByteArray::number(magnitude % 100000).rightJustified(5, '0');
    return (negative ? "-" : "") + QByteArray::number(magnitude / 100000) + '.' + fraction;
}

QByteArray jsonString(const QString& text) {
    QByteArray out = "\"";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || (u >= 0xD800 && u <= 0xDFFF)) {
            // Control characters, and surrogates so that an unpaired one stays valid JSON.
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

void warnSkipped(const TSkippedEntries& skipped) {
    if (skipped.count == 0)
        return;
    QString where = skipped.first.join(QStringLiteral(", "));
    // Only the first places are kept, so the ellipsis shows that there are more.
    if (skipped.count > skipped.first.size())
        where += QStringLiteral(", \u2026");
    writeErr(QStringLiteral("Warning: %1 entries without coordinates were passed over (%2).").arg(skipped.count).arg(where));
}
