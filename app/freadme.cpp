/*
 * Builds the whole help dialog in its constructor: a label with the given text sits in a scroll
 * area that fills the window.
 */
#include "freadme.h"

#include "widgetnames.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TReadme::TReadme(const QString& helpText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    Named(this, "Readme");
    setWindowTitle(QStringLiteral("Pinmarq Readme"));
    auto* scroll = Named(new QScrollArea(this), "VertScrollBox1");
    // Lets the label take the viewport's width, so its word wrap sets the height and only vertical
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lReadme = Named(new QLabel, "lReadme");
    // Said explicitly: the automatic guess looks at the first line only.
    lReadme->setTextFormat(Qt::RichText);
    lReadme->setText(helpText);
    lReadme->setWordWrap(true);
    lReadme->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lReadme->setContentsMargins(8, 8, 8, 8);
    lReadme->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The scroll area takes ownership of the label, which was created without a parent.
    scroll->setWidget(lReadme);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    resize(640, 480);
}
