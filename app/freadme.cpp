#include "freadme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TReadme::TReadme(const QString& helpText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Readme"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Pinmarq Readme"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("VertScrollBox1"));
    scroll->setAccessibleDescription(scroll->objectName());
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lReadme = new QLabel;
    lReadme->setObjectName(QStringLiteral("lReadme"));
    lReadme->setAccessibleDescription(lReadme->objectName());
    // Said explicitly: the automatic guess looks at the first line only.
    lReadme->setTextFormat(Qt::RichText);
    lReadme->setText(helpText);
    lReadme->setWordWrap(true);
    lReadme->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lReadme->setContentsMargins(8, 8, 8, 8);
    lReadme->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    scroll->setWidget(lReadme);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(640, 480);
}
