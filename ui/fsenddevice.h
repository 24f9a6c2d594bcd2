#pragma once

#include "devicefinder.h"
#include "poidata.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Send to device…": the whole POI list into the active map folder of a device as a category, with
// an area index and an icon if wanted. The window shows Message() after the dialog was accepted.
class TSendDevice : public QDialog {
    Q_OBJECT
public:
    // Asks for a folder ("Other folder…") or a picture file; an empty text when cancelled.
    using TChooser = std::function<QString()>;

    // `poiFileName` proposes the category; `language` is the window's ("de", "en", "fr").
    TSendDevice(const TPOIList& records, const TOptions& options, const QString& poiFileName,
                const QString& language, std::vector<TDevice> devices, QWidget* parent = nullptr);
    void SetChoosers(TChooser folder, TChooser picture);

    QString Message() const { return message_; }

private:
    void addDevice(const TDevice& device);
    void deviceChosen(int index);
    void categoryChanged();
    void chooseIcon();
    void send();
    QString text(const char* key) const;

    const TPOIList& records_;
    TOptions options_;
    QString language_;
    std::vector<TDevice> devices_;
    int otherIndex_ = 0;
    int lastDevice_ = 0;
    TChooser chooseFolder_;
    TChooser choosePicture_;
    QImage icon_;
    QString message_;
    QComboBox* cbDevice_;
    QLineEdit* eCategory_;
    QLabel* lFileName_;
    QCheckBox* cbIndex_;
    QPushButton* bIcon_;
    QLabel* lError_;
    QPushButton* bOK_;
};

// The dialog's texts beyond the translation tables, by key, in "de", "en" or "fr" (English otherwise).
QString SendDeviceText(const char* key, const QString& language);
