/*
 * Runs the dialog that sends a POI list to a navigation device as a category. Searches run beside
 * the window: a timer polls each one, moves the devices it found into the combo box and drops it
 * once it has ended or passed its deadline. A folder the user picks goes through the same path as
 * the first search, so both feed one device list. The category text gives the file name and
 * decides whether sending is possible. Sending turns the chosen device, category, index option and
 * icon into a plan, carries it out and closes the dialog only on success.
 */
#include "fsenddevice.h"

#include "deviceicon.h"
#include "devicename.h"
#include "error.h"
#include "nativepath.h"
#include "owntext.h"
#include "sendtodevice.h"
#include "widgetnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Each entry holds German, English and French, in that order. An "&" marks the access key and is
// removed where the text serves as a title or an accessible name; %1 and %2 must stay in all three
// languages, as the callers fill them.
const TKeyedOwnText texts[] = {
    {"caption", {u"An Gerät senden", u"Send to device", u"Envoyer vers l'appareil"}},
    {"device", {u"&Gerät:", u"&Device:", u"&Appareil :"}},
    {"deviceName", {u"Gerät und Kartenordner", u"Device and map folder", u"Appareil et dossier de carte"}},
    {"other", {u"Anderer Ordner…", u"Other folder…", u"Autre dossier…"}},
    {"free", {u"%1 frei", u"%1 free", u"%1 libres"}},
    {"KB", {u"KB", u"KB", u"Ko"}},
    {"MB", {u"MB", u"MB", u"Mo"}},
    {"GB", {u"GB", u"GB", u"Go"}},
    {"noMap", {u"kein Kartenordner", u"no map folder", u"pas de dossier de carte"}},
    {"category", {u"&Kategorie:", u"&Category:", u"&Catégorie :"}},
    {"categoryName", {u"Kategorie", u"Category", u"Catégorie"}},
    {"fileName", {u"Datei: %1", u"File: %1", u"Fichier : %1"}},
    {"noFileName",
     {u"Der Name ergibt keinen Dateinamen.", u"The name gives no file name.",
      u"Le nom ne donne aucun nom de fichier."}},
    {"index",
     {u"&Bereichsindex (schneller auf dem Gerät)", u"Area &index (faster on the device)",
      u"&Index de zones (plus rapide sur l'appareil)"}},
    {"icon", {u"&Symbol…", u"&Icon…", u"&Icône…"}},
    {"iconName", {u"Symbol der Kategorie", u"Category icon", u"Icône de la catégorie"}},
    {"ok", {u"&Senden", u"&Send", u"&Envoyer"}},
    {"cancel", {u"&Abbrechen", u"&Cancel", u"&Annuler"}},
    {"pictureFilter", {u"Bilder (%1)", u"Pictures (%1)", u"Images (%1)"}},
    {"badPicture",
     {u"Das Bild „%1“ lässt sich nicht lesen.", u"The picture \"%1\" cannot be read.",
      u"L'image « %1 » ne peut pas être lue."}},
    {"noDevice",
     {u"Kein Gerät mit Kartenordner gewählt.", u"No device with a map folder is chosen.",
      u"Aucun appareil avec un dossier de carte n'est choisi."}},
    {"searching", {u"Suche nach Geräten …", u"Searching for devices…", u"Recherche d'appareils…"}},
    {"looking", {u"Sehe in „%1“ nach …", u"Looking at \"%1\"…", u"Examen de « %1 »…"}},
    {"noAnswer",
     {u"„%1“ hat in %2 Sekunden nicht geantwortet; dort wurde nicht weiter gesucht.",
      u"\"%1\" did not answer within %2 seconds; the search stopped there.",
      u"« %1 » n'a pas répondu en %2 secondes ; la recherche s'y est arrêtée."}},
    {"notRegular",
     {u"„%1“ ist keine gewöhnliche Datei (FIFO, Socket oder Gerät) und wurde nicht gelesen.",
      u"\"%1\" is not a regular file (a FIFO, socket or device) and was not read.",
      u"« %1 » n'est pas un fichier ordinaire (FIFO, socket ou périphérique) et n'a pas été lu."}},
};

// How often the dialog looks at what its searches found.
constexpr int pollMs = 50;

// A size in the largest of KB, MB and GB (of 1000) that keeps it at 1.0 or more once rounded to one
// decimal, the way the language writes numbers: a device's few kilobytes do not read as "0 MB".
QString sizeText(qint64 bytes, const QString& language) {
    const char* const units[] = {"KB", "MB", "GB"};
    double value = double(bytes) / 1000.0;
    size_t unit = 0;
    // The test uses the rounded value, so 999,960 bytes (999.96 KB, which would print as 1000.0)
    // moves on and reads 1.0 MB, while 999,940 bytes stays at 999.9 KB. GB is the last unit, so
    // larger sizes just grow there.
    while (unit + 1 < std::size(units) && std::round(value * 10.0) >= 10000.0) {
        value /= 1000.0;
        ++unit;
    }
    QLocale locale(language);
    // Without this, a volume of 2,500 GB would get a thousands separator, which is easily misread
    // next to the decimal sign.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1) + u' ' + SendDeviceText(units[unit], language);
}

// Looks at a folder chosen by "Other folder…": a device there, or else the folder itself as the
// place the POIs go, by the rule pinmarq-cli send follows too. Runs on the search's thread, so that
// asking a volume for its free room holds up no one either.
TDeviceSearch::TLookup chosenFolderLookup(TDeviceSearch::TLookup lookup) {
    // The lambda owns its copy of the lookup, so it does not depend on the dialog's members while
    // the search uses it.
    return [lookup = std::move(lookup)](const QString& folder) { return SendTargetAt(folder, lookup); };
}

} // namespace

QString SendDeviceText(const char* key, const QString& language) {
    return OwnTextOf(texts, key, language);
}

TSendDevice::TSendDevice(const TPOIList& records, const TOptions& options, const QString& poiFileName,
                         const QString& language, TSendDeviceSearch search, QWidget* parent)
    : QDialog(parent), records_(records), options_(options), language_(language), setup_(std::move(search)) {
    Named(this, "SendDevice");
    setWindowTitle(text("caption"));
    // The two default choosers are kept as functions so that SetChoosers can replace them. An
    // empty result counts as a cancelled choice.
    chooseFolder_ = [this] { return QFileDialog::getExistingDirectory(this, text("other")); };
    choosePicture_ = [this] {
        QStringList patterns;
        // Builds the filter from the formats that can be read: png and bmp, for example, would
        // give "Pictures (*.png *.bmp)".
        for (const QByteArray& format : IconPictureFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        return QFileDialog::getOpenFileName(this, text("icon").remove(u'&'), {},
                                            text("pictureFilter").arg(patterns.join(u' ')));
    };

    cbDevice_ = Named(new QComboBox, "cbDevice");
    cbDevice_->setAccessibleName(text("deviceName"));
    // This entry stays last: addDevice inserts each device just before it and moves otherIndex_
    // along.
    cbDevice_->addItem(text("other"));
    lSearch_ = Named(new QLabel, "lSearch");
    lSearch_->setWordWrap(true);
    // The proposed category is the POI file's name without its folder and last extension:
    // "speed.fixed.csv" gives "speed.fixed".
    eCategory_ = Named(new QLineEdit(QFileInfo(poiFileName).completeBaseName()), "eCategory");
    eCategory_->setAccessibleName(text("categoryName"));
    lFileName_ = Named(new QLabel, "lFileName");
    cbIndex_ = Named(new QCheckBox(text("index")), "cbIndex");
    cbIndex_->setChecked(true);
    cbIndex_->setAccessibleName(text("index").remove(u'&'));
    bIcon_ = Named(new QPushButton(text("icon")), "bIcon");
    bIcon_->setAccessibleName(text("iconName"));
    bIcon_->setIconSize(QSize(22, 22));
    lError_ = Named(new QLabel, "lError");
    lError_->setWordWrap(true);
    lError_->setStyleSheet(QStringLiteral("color: #b00020"));
    bOK_ = Named(new QPushButton(text("ok")), "bOK");
    bOK_->setAccessibleName(text("ok").remove(u'&'));
    bOK_->setDefault(true);
    auto* bCancel = Named(new QPushButton(text("cancel")), "bCancel");
    bCancel->setAccessibleName(text("cancel").remove(u'&'));

    auto* form = new QFormLayout;
    auto* lDevice = new QLabel(text("device"));
    lDevice->setBuddy(cbDevice_);
    form->addRow(lDevice, cbDevice_);
    form->addRow(QString(), lSearch_);
    auto* lCategory = new QLabel(text("category"));
    lCategory->setBuddy(eCategory_);
    form->addRow(lCategory, eCategory_);
    form->addRow(QString(), lFileName_);
    form->addRow(QString(), cbIndex_);
    form->addRow(QString(), bIcon_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK_);
    buttons->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lError_);
    layout->addStretch();
    layout->addLayout(buttons);

    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // selecting an entry in code does not open the folder chooser.
    connect(cbDevice_, &QComboBox::activated, this, &TSendDevice::deviceChosen);
    connect(eCategory_, &QLineEdit::textChanged, this, &TSendDevice::categoryChanged);
    connect(bIcon_, &QPushButton::clicked, this, &TSendDevice::chooseIcon);
    connect(bOK_, &QPushButton::clicked, this, &TSendDevice::send);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&poller_, &QTimer::timeout, this, &TSendDevice::poll);
    poller_.setInterval(pollMs);
    // The category was filled in before its signal was connected, so the file name line and the
    // Send button get their first state here.
    categoryChanged();
    eCategory_->setFocus();
    // This comes last because it writes to the search label, measures the layout and starts the
    // timer, all of which must be set up by then.
    startSearch(setup_.folders, {});
}

// A search still under way is left to its thread, which drops what it finds.
TSendDevice::~TSendDevice() = default;

void TSendDevice::SetChoosers(TChooser folder, TChooser picture) {
    chooseFolder_ = std::move(folder);
    choosePicture_ = std::move(picture);
}

QString TSendDevice::text(const char* key) const {
    return SendDeviceText(key, language_);
}

// An empty chosenFolder marks the general search; otherwise it names the folder the user picked,
// which poll then selects and showSearch names. Searches may overlap, each with its own clock, so
// a slow one does not use up the time of another.
void TSendDevice::startSearch(const QStringList& folders, const QString& chosenFolder) {
    TPending pending{std::make_unique<TDeviceSearch>(
                         folders, chosenFolder.isEmpty() ? setup_.lookup : chosenFolderLookup(setup_.lookup)),
                     {}, chosenFolder};
    pending.clock.start();
    searches_.push_back(std::move(pending));
    poller_.start();
    showSearch();
}

void TSendDevice::poll() {
    for (auto it = searches_.begin(); it != searches_.end();) {
        std::vector<TDevice> found = it->search->TakeFound();
        const bool ended = it->search->Ended();
        const QString chosen = it->folder;
        for (TDevice& device : found) {
            for (const QString& file : device.notRegular)
                notes_.append(text("notRegular").arg(DisplayPath(file)));
            // A picked folder without a map folder becomes the target itself; left empty, it would
            // be listed as having no map folder and send would refuse it.
            if (!chosen.isEmpty() && device.mapFolder.isEmpty())
                device.mapFolder = device.root;
            addDevice(device);
            if (!chosen.isEmpty()) {
                // The device just added sits right before "Other folder…". lastDevice_ is set by
                // hand because setCurrentIndex does not lead to deviceChosen.
                lastDevice_ = otherIndex_ - 1;
                cbDevice_->setCurrentIndex(lastDevice_);
            }
        }
        // Devices that arrived before the deadline stay in the list; only the rest of the search
        // is given up.
        if (!ended && it->clock.elapsed() >= setup_.deadlineMs) {
            const QString current = it->search->Current();
            // Both values go into one arg call, so a "%2" inside a folder's name is not taken for
            // the second placeholder. A deadline of 2500 ms reads as 2.5 seconds.
            notes_.append(text("noAnswer")
                              .arg(DisplayPath(current.isEmpty() ? chosen : current),
                                   QString::number(setup_.deadlineMs / 1000.0)));
            it = searches_.erase(it); // its thread, still waiting, drops what it finds
        } else if (ended) {
            it = searches_.erase(it);
        } else {
            ++it;
        }
    }
    if (searches_.empty())
        poller_.stop();
    showSearch();
}

void TSendDevice::showSearch() {
    QStringList lines;
    for (const TPending& pending : searches_)
        lines.append(pending.folder.isEmpty() ? text("searching")
                                              : text("looking").arg(DisplayPath(pending.folder)));
    lines.append(notes_);
    lSearch_->setText(lines.join(u'\n'));
    lSearch_->setVisible(!lines.isEmpty());
    // Lines that come after the dialog opened make it taller rather than crowd the others.
    if (QLayout* l = layout(); l && isVisible()) {
        // The label's new text changes the layout's needs, so they are worked out again before
        // measuring. Wrapped lines make the height depend on the width. The window only grows here
        // and keeps its height when lines go away.
        l->activate();
        const int needed =
            l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
        if (height() < needed)
            resize(width(), needed);
    }
}

// Keeps a device's index in devices_ equal to its index in the combo box, which send relies on.
// Negative freeBytes means no figure is shown; 1,500,000,000 adds ", 1.5 GB free" in English.
void TSendDevice::addDevice(const TDevice& device) {
    const QString where = DisplayPath(device.mapFolder.isEmpty() ? device.root + u" (" + text("noMap") + u')'
                                                                 : device.mapFolder);
    const QString free = device.freeBytes < 0
                             ? QString()
                             : u", " + text("free").arg(sizeText(device.freeBytes, language_));
    const int at = int(devices_.size());
    devices_.push_back(device);
    cbDevice_->insertItem(at, where + free);
    otherIndex_ = at + 1;
    // The first device found is proposed; later ones leave the choice alone.
    if (at == 0) {
        lastDevice_ = 0;
        cbDevice_->setCurrentIndex(0);
    }
}

// "Other folder…" takes a device's root, or any folder as the map folder of a device not found. The
// folder is looked at as the volumes are, and joins the list once it has answered.
void TSendDevice::deviceChosen(int index) {
    if (index != otherIndex_) {
        lastDevice_ = index;
        return;
    }
    const QString folder = chooseFolder_ ? chooseFolder_() : QString();
    // Puts the selection back on the last device, so a cancelled choice changes nothing.
    // lastDevice_ is read only after the chooser returns, because poll may add the first device
    // while the folder dialog is open.
    cbDevice_->setCurrentIndex(lastDevice_);
    if (!folder.isEmpty())
        startSearch({folder}, folder);
}

void TSendDevice::categoryChanged() {
    const QString name = DeviceFileName(eCategory_->text());
    lFileName_->setText(name.isEmpty() ? text("noFileName")
                                       : text("fileName").arg(name + QStringLiteral(".ov2")));
    bOK_->setEnabled(!name.isEmpty());
}

void TSendDevice::chooseIcon() {
    const QString file = choosePicture_ ? choosePicture_() : QString();
    if (file.isEmpty())
        return;
    // The picture is read into a local first, so an unreadable file leaves the earlier icon and
    // its button as they were.
    QImage picture;
    try {
        picture = ReadIconPicture(file);
    } catch (const PinmarqError&) {
        lError_->setText(text("badPicture").arg(DisplayPath(file)));
        return;
    }
    lError_->clear();
    icon_ = picture;
    bIcon_->setIcon(QIcon(QPixmap::fromImage(DeviceIcon(picture))));
}

void TSendDevice::send() {
    const int index = cbDevice_->currentIndex();
    // "Other folder…" has the index devices_.size(): with two devices it is 2, which the range
    // check turns away before devices_ is indexed.
    if (index < 0 || index >= int(devices_.size()) || devices_[size_t(index)].mapFolder.isEmpty()) {
        lError_->setText(text("noDevice"));
        return;
    }
    try {
        // Planning and sending share one try block: if either raises a PinmarqError, its text is
        // shown and the dialog stays open for another attempt. message_ is set only once Send has
        // returned.
        const TSendPlan plan = PlanSend(devices_[size_t(index)].mapFolder, eCategory_->text(), records_,
                                        cbIndex_->isChecked(), options_, icon_);
        Send(plan);
        message_ = SentMessage(plan, language_);
        accept();
    } catch (const PinmarqError& e) {
        lError_->setText(e.text());
    }
}
