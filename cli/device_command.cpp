#include "cli_common.h"
#include "convert.h"
#include "devicefinder.h"
#include "deviceicon.h"
#include "error.h"
#include "fileformats.h"
#include "nativepath.h"
#include "ov2index.h"
#include "sendtodevice.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <clocale>
#include <memory>
#include <new>

namespace {

// Paths as the bytes the system has, as the user gave them; in JSON escaped (see jsonString).
QByteArray deviceLine(const TDevice& d, bool json) {
    if (json)
        return "{\"root\":" + jsonString(d.root) + ",\"mapFolder\":" + jsonString(d.mapFolder) +
               ",\"freeBytes\":" + QByteArray::number(d.freeBytes) + "}\n";
    return NativePath(d.root) + '\t' + NativePath(d.mapFolder) + '\t' + QByteArray::number(d.freeBytes) +
           '\n';
}

void warnNotRegular(const TDevice& d) {
    for (const QString& file : d.notRegular)
        writeErr(QStringLiteral(
                     "Warning: \"%1\" is not a regular file (a FIFO, socket or device); it was not read.")
                     .arg(DisplayPath(file)));
}

// A drawing (SVG) draws its text through the font database, which needs a QGuiApplication. No
// window is shown, so the offscreen platform serves in any session, with a display or without.
std::unique_ptr<QGuiApplication> pictureApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 3;
    static char program[] = "pinmarq-cli", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {program, option, platform, nullptr};
    // Qt's remarks on the session (no XDG_RUNTIME_DIR, say) are nothing the user asked about.
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // It also sets the C library's locale from the environment; the rest of the command runs in
    // the one it began with.
    const QByteArray locale = std::setlocale(LC_ALL, nullptr);
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    std::setlocale(LC_ALL, locale.constData());
    qInstallMessageHandler(before);
    return application;
}

// The value after `option` in `args`, both removed; nothing when the option is absent. Sets `missing`
// when the option is the last argument.
QString takeValue(QStringList& args, const QString& option, bool& missing) {
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return {};
    if (at + 1 >= args.size()) {
        missing = true;
        return {};
    }
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

} // namespace

// devices [FOLDER...]: the devices among the mounted volumes, or among the given folders.
int devicesCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (!applyCodePageOption(args)) // accepted as by every command, though no name is read
        return ExitUsage;
    for (const QString& a : args)
        if (a.startsWith(u'-'))
            return usageError(QStringLiteral("unknown option \"%1\".").arg(a));
    const std::vector<TDevice> devices = FindDevices(args);
    QByteArray out;
    for (const TDevice& d : devices) {
        warnNotRegular(d);
        out += deviceLine(d, json);
    }
    try {
        writeOut(out);
        finishOut();
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    }
    if (devices.empty()) {
        writeErr(QStringLiteral("No device found (a volume with ttgo.bif at its root)."));
        return ExitNothingRead;
    }
    return ExitOk;
}

// send IN ROOT: every POI of IN into the active map folder of the device at ROOT, or into ROOT
// itself where it is a plain folder.
int sendCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool noIndex = args.removeAll(QStringLiteral("--no-index")) > 0;
    bool missing = false;
    QString category = takeValue(args, QStringLiteral("--category"), missing);
    const QString iconFile = takeValue(args, QStringLiteral("--icon"), missing);
    if (missing)
        return usageError(QStringLiteral("--category and --icon need a value."));
    if (!applyCodePageOption(args))
        return ExitUsage;
    for (const QString& a : args)
        if (a.startsWith(u'-'))
            return usageError(QStringLiteral("unknown option \"%1\".").arg(a));
    if (args.size() != 2)
        return usageError(QStringLiteral("send needs IN and ROOT."));
    const QString& in = args[0];
    const QString& root = args[1];
    if (!FormatForFile(in))
        return usageError(QStringLiteral("cannot read \"%1\": unknown extension.").arg(DisplayPath(in)));
    if (category.isNull())
        category = QFileInfo(in).completeBaseName();

    try {
        const auto device = SendTargetAt(root);
        if (!device)
            throw PinmarqError(QStringLiteral("\"%1\" is neither a device nor a folder.").arg(DisplayPath(root)));
        warnNotRegular(*device);
        if (device->mapFolder.isEmpty())
            throw PinmarqError(QStringLiteral("No active map folder was found on the device at \"%1\".")
                                   .arg(DisplayPath(root)));
        QImage icon;
        if (!iconFile.isEmpty()) {
            const auto application = pictureApplication();
            icon = ReadIconPicture(iconFile);
        }
        TByteSink sink;
        const TConvertResult read = ConvertPOIFileToOV2(in, sink);
        if (read.damaged)
            writeErr(QStringLiteral("Warning: ") + QLatin1StringView(damagedWarning));
        warnSkipped(read.skipped);
        if (read.count == 0) {
            writeErr(QStringLiteral("There are no POIs to send."));
            return ExitNothingRead;
        }
        QByteArray ov2 = noIndex ? sink.Bytes() : IndexedOV2Bytes(sink.Bytes());
        const TSendPlan plan = PlanSend(device->mapFolder, category, std::move(ov2), icon);
        writeOut("Category: " + plan.name.toUtf8() + '\n');
        Send(plan);
        writeOut(SentMessage(plan, QStringLiteral("en")).toUtf8() + '\n');
        finishOut();
    } catch (const PinmarqError& e) {
        writeErr(e.text());
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        writeErr(QStringLiteral("Cannot send \"%1\": there is not enough memory.").arg(DisplayPath(in)));
        return ExitFailure;
    }
    return ExitOk;
}
