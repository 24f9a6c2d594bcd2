// "Send to device…" in the File menu: the whole POI list to a device, through the SendDevice dialog.
#include "fmain.h"
#include "fsenddevice.h"

void TMain::SendToDevice() {
    const TSide& poi = state_->POI;
    if (!poi.records || poi.records->IsEmpty()) {
        messages_->Information(QStringLiteral("rsNoPOISave"));
        return;
    }
    TSendDevice SendDevice(*poi.records, state_->Options, poi.label, MyLang.Language(), {}, this);
    if (SendDevice.exec() == QDialog::Accepted)
        messages_->InformationText(SendDevice.Message());
}
