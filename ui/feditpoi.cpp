/*
 * Builds the dialog for one POI once and runs it again for each edit. Edit() copies the caller's
 * fields into the widgets, shows the dialog modally and copies them back only when it was
 * accepted, so that a cancelled edit leaves the caller's fields as they were. A coordinate pair
 * pasted into either number box is spread over both.
 */
#include "feditpoi.h"

#include "anchoredpane.h"
#include "coordinatebox.h"
#include "langstore.h"
#include "widgetnames.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditPOI::TEditPOI(TLangStore& lang, QWidget* parent) : QDialog(parent) {
    Named(this, "EditPOI");
    // With CustomizeWindowHint the window gets just the parts named here, a title and a close
    // button, and none to minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The places below are measured in this size: an input starts at 80 and is 233 wide, so it
    // ends at 313 and leaves 6 pixels to the right edge.
    constexpr QSize design(319, 140);
    auto* pane = new TAnchoredPane(design);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pane);
    const struct {
        const char* name;
        const char* text;
        int top;
    } labels[] = {{"Label1", "Name:", 8}, {"Label2", "Longitude:", 32}, {"Label3", "Latitude:", 56}, {"Label4", "ID:", 80}};
    for (const auto& l : labels)
        pane->place(Named(new QLabel(QString::fromUtf8(l.text)), l.name), {8, l.top, 73, 17});
    // The inputs hold to both the left and the right edge; labels and buttons go in with the
    // default of place().
    const Qt::Edges stretch = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    eName_ = Named(new QLineEdit, "eName");
    eName_->setPlaceholderText(QStringLiteral("Name"));
    eName_->setAccessibleName(QStringLiteral("Name"));
    // The second argument is the bound on either side of zero, so a longitude of 200 is held as
    // 180.
    eLong_ = new TCoordinateBox("eLong", 180);
    eLong_->setAccessibleName(QStringLiteral("Longitude"));
    eLat_ = new TCoordinateBox("eLat", 90);
    eLat_->setAccessibleName(QStringLiteral("Latitude"));
    eID_ = Named(new QLineEdit, "eID");
    eID_->setPlaceholderText(QStringLiteral("ID"));
    eID_->setAccessibleName(QStringLiteral("ID"));
    pane->place(eName_, {80, 8, 233, 22}, stretch);
    pane->place(eLong_, {80, 32, 233, 22}, stretch);
    pane->place(eLat_, {80, 56, 233, 22}, stretch);
    pane->place(eID_, {80, 80, 233, 22}, stretch);
    auto* bOK = Named(new QPushButton(QStringLiteral("&OK")), "bOK");
    auto* bCancel = Named(new QPushButton(QStringLiteral("&Cancel")), "bCancel");
    bOK->setDefault(true);
    pane->place(bOK, {144, 112, 80, 22});
    pane->place(bCancel, {232, 112, 80, 22});
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects as well
    // Focus follows the layout, top to bottom, so a POI can be typed field after field.
    setTabOrder(eName_, eLong_);
    setTabOrder(eLong_, eLat_);
    setTabOrder(eLat_, eID_);
    setTabOrder(eID_, bOK);
    setTabOrder(bOK, bCancel);
    // A place pasted into either coordinate fills both.
    for (TCoordinateBox* box : {eLong_, eLat_})
        connect(box, &TCoordinateBox::pairPasted, this, [this](double latitude, double longitude) {
            // The signal carries latitude first, while the form has longitude on top; whichever
            // box took the paste, each value lands in its own field.
            eLat_->setValue(latitude);
            eLong_->setValue(longitude);
        });
    resize(design);
    lang.Attach(this);
    setWindowTitle(lang.Getressource(QStringLiteral("rsEditPOICaption")));
}

bool TEditPOI::Edit(TPOIFields& fields) {
    eName_->setText(fields.name);
    // The box rounds to its five decimals, so 13.4049541 is shown, and on OK returned, as
    // 13.40495.
    eLong_->setValue(fields.longitude);
    eLat_->setValue(fields.latitude);
    eID_->setText(fields.id);
    // The dialog is reused, and the focus would otherwise stay where the last edit left it.
    eName_->setFocus();
    if (parentWidget())
        CentreOver(this, parentWidget());
    if (exec() != QDialog::Accepted)
        return false;
    // The order must follow the members of TPOIFields: longitude and latitude are both numbers,
    // and a swap would still compile.
    fields = {eName_->text(), eLong_->value(), eLat_->value(), eID_->text()};
    return true;
}
