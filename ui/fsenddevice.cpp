#include "fsenddevice.h"

#include "deviceicon.h"
#include "devicename.h"
#include "error.h"
#include "owntext.h"
#include "sendtodevice.h"
#include "widgetnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TKeyedOwnText texts[] = {
    {"caption", {u"An Gerät senden", u"Send to device", u"Envoyer vers l'appareil"}},
    {"device", {u"&Gerät:", u"&Device:", u"&Appareil :"}},
    {"deviceName", {u"Gerät und Kartenordner", u"Device and map folder", u"Appareil et dossier de carte"}},
    {"other", {u"Anderer Ordner…", u"Other folder…", u"Autre dossier…"}},
    {"free", {u"%1 MB frei", u"%1 MB free", u"%1 Mo libres"}},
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
};

} // namespace

QString SendDeviceText(const char* key, const QString& language) {
    return OwnTextOf(texts, key, language);
}

TSendDevice::TSendDevice(const TPOIList& records, const TOptions& options, const QString& poiFileName,
                         const QString& language, std::vector<TDevice> devices, QWidget* parent)
    : QDialog(parent), records_(records), options_(options), language_(language) {
    Named(this, "SendDevice");
    setWindowTitle(text("caption"));
    chooseFolder_ = [this] { return QFileDialog::getExistingDirectory(this, text("other")); };
    choosePicture_ = [this] {
        QStringList patterns;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        return QFileDialog::getOpenFileName(this, text("icon"), {},
                                            text("pictureFilter").arg(patterns.join(u' ')));
    };

    cbDevice_ = Named(new QComboBox, "cbDevice");
    cbDevice_->setAccessibleName(text("deviceName"));
    for (const TDevice& d : devices)
        addDevice(d);
    cbDevice_->addItem(text("other"));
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

    connect(cbDevice_, &QComboBox::activated, this, &TSendDevice::deviceChosen);
    connect(eCategory_, &QLineEdit::textChanged, this, &TSendDevice::categoryChanged);
    connect(bIcon_, &QPushButton::clicked, this, &TSendDevice::chooseIcon);
    connect(bOK_, &QPushButton::clicked, this, &TSendDevice::send);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    categoryChanged();
    eCategory_->setFocus();
}

void TSendDevice::SetChoosers(TChooser folder, TChooser picture) {
    chooseFolder_ = std::move(folder);
    choosePicture_ = std::move(picture);
}

QString TSendDevice::text(const char* key) const {
    return SendDeviceText(key, language_);
}

void TSendDevice::addDevice(const TDevice& device) {
    const QString where =
        device.mapFolder.isEmpty() ? device.root + u" (" + text("noMap") + u')' : device.mapFolder;
    const QString free = device.freeBytes < 0
                             ? QString()
                             : u", " + text("free").arg(QString::number(device.freeBytes / 1000000));
    const int at = int(devices_.size());
    devices_.push_back(device);
    cbDevice_->insertItem(at, where + free);
    cbDevice_->setCurrentIndex(0);
    otherIndex_ = at + 1;
}

// "Other folder…" takes a device's root, or any folder as the map folder of a device not found.
void TSendDevice::deviceChosen(int index) {
    if (index != otherIndex_) {
        lastDevice_ = index;
        return;
    }
    const QString folder = chooseFolder_ ? chooseFolder_() : QString();
    if (folder.isEmpty()) {
        cbDevice_->setCurrentIndex(lastDevice_);
        return;
    }
    TDevice device = DeviceAt(folder).value_or(TDevice{QDir::cleanPath(folder), QDir::cleanPath(folder), -1});
    if (device.mapFolder.isEmpty())
        device.mapFolder = device.root;
    addDevice(device);
    lastDevice_ = otherIndex_ - 1;
    cbDevice_->setCurrentIndex(lastDevice_);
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
    const QImage picture = QImageReader(file).read();
    if (picture.isNull()) {
        lError_->setText(text("badPicture").arg(file));
        return;
    }
    lError_->clear();
    icon_ = picture;
    bIcon_->setIcon(QIcon(QPixmap::fromImage(DeviceIcon(picture))));
}

void TSendDevice::send() {
    const int index = cbDevice_->currentIndex();
    if (index < 0 || index >= int(devices_.size()) || devices_[size_t(index)].mapFolder.isEmpty()) {
        lError_->setText(text("noDevice"));
        return;
    }
    try {
        const TSendPlan plan = PlanSend(devices_[size_t(index)].mapFolder, eCategory_->text(), records_,
                                        cbIndex_->isChecked(), options_, icon_);
        Send(plan);
        message_ = SentMessage(plan, language_);
        accept();
    } catch (const PinmarqError& e) {
        lError_->setText(e.text());
    }
}
