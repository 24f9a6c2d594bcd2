#pragma once

#include "devicefinder.h"
#include "devicesearch.h"
#include "poidata.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Where the SendDevice dialog looks for devices: the mounted volumes unless `folders` names some,
// each by `lookup`; a search, or the look at a folder chosen by "Other folder…", that has not ended
// after `deadlineMs` is given up.
struct TSendDeviceSearch {
    QStringList folders;
    TDeviceSearch::TLookup lookup = &DeviceAt;
    int deadlineMs = 10000;
};

// "Send to device…": the whole POI list into the active map folder of a device as a category, with
// an area index and an icon if wanted. The window shows Message() after the dialog was accepted.
//
// The dialog opens at once and fills in the devices as they are found: the volumes are looked at on
// another thread (TDeviceSearch), and one that does not answer within the search's deadline is
// given up, so that no volume can hold up the window.
class TSendDevice : public QDialog {
    Q_OBJECT
public:
    // Asks for a folder ("Other folder…") or a picture file; an empty text when cancelled.
    using TChooser = std::function<QString()>;

    // `poiFileName` proposes the category; `language` is the window's ("de", "en", "fr").
    TSendDevice(const TPOIList& records, const TOptions& options, const QString& poiFileName,
                const QString& language, TSendDeviceSearch search = {}, QWidget* parent = nullptr);
    ~TSendDevice() override;
    void SetChoosers(TChooser folder, TChooser picture);

    QString Message() const { return message_; }

private:
    // A search under way; `folder` is the one "Other folder…" chose, which is taken as a map folder
    // when it is no device.
    struct TPending {
        std::unique_ptr<TDeviceSearch> search;
        QElapsedTimer clock;
        QString folder;
    };

    void startSearch(const QStringList& folders, const QString& chosenFolder);
    void poll();
    void showSearch();
    void addDevice(const TDevice& device);
    void deviceChosen(int index);
    void categoryChanged();
    void chooseIcon();
    void send();
    QString text(const char* key) const;

    const TPOIList& records_;
    TOptions options_;
    QString language_;
    TSendDeviceSearch setup_;
    std::vector<TPending> searches_;
    QTimer poller_;
    QStringList notes_; // what a search met that the user should know
    std::vector<TDevice> devices_;
    int otherIndex_ = 0;
    int lastDevice_ = 0;
    TChooser chooseFolder_;
    TChooser choosePicture_;
    QImage icon_;
    QString message_;
    QComboBox* cbDevice_;
    QLabel* lSearch_;
    QLineEdit* eCategory_;
    QLabel* lFileName_;
    QCheckBox* cbIndex_;
    QPushButton* bIcon_;
    QLabel* lError_;
    QPushButton* bOK_;
};

// The dialog's texts beyond the translation tables, by key, in "de", "en" or "fr" (English otherwise).
QString SendDeviceText(const char* key, const QString& language);
