/*
 * Shows the version over a picture in a frameless window and takes it away by itself. The
 * constructor starts a timer and registers the window as a filter on the application, so either
 * the time running out or a dialog appearing closes it. Closing also deletes the object, so its
 * creator must not keep the pointer.
 */
#include "fsplash.h"

#include "widgetnames.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

// A function of its own at file level, because Q_INIT_RESOURCE cannot be used inside a namespace.
static void initResources() {
    Q_INIT_RESOURCE(shell);
}

TSplash::TSplash(const QString& version, QWidget* parent, int closeAfterMs)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    initResources();
    Named(this, "Splash");
    setAccessibleName(QStringLiteral("Pinmarq ") + version);
    setWindowTitle(QStringLiteral("Pinmarq"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose); // nothing refers to it once it is gone
    setFixedSize(350, 300);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap(QStringLiteral(":/splash/splash.png")));
    picture->setScaledContents(true);
    picture->setGeometry(rect());
    lVersion_ = Named(new QLabel(version, this), "lVersion");
    QFont font = lVersion_->font();
    font.setPointSize(15);
    font.setBold(true);
    lVersion_->setFont(font);
    QPalette palette = lVersion_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF, 0xB7, 0x00));
    lVersion_->setPalette(palette);
    lVersion_->move(19, 272);
    // A longer version text widens the label beyond 120 by 20, since it would otherwise be cut
    // off.
    lVersion_->resize(std::max(120, lVersion_->sizeHint().width()), std::max(20, lVersion_->sizeHint().height()));
    if (parent)
        CentreOver(this, parent);
    // Each window closes a fixed time after its own creation.
    auto* timer = new QTimer(this);
    timer->setInterval(closeAfterMs);
    connect(timer, &QTimer::timeout, this, &QWidget::close);
    timer->start();
    qApp->installEventFilter(this);
}

// Receives events meant for other objects, because it is installed on the application. Only a
// modal window or a QDialog being shown closes the splash, and the base call lets the event go on
// to its target.
bool TSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* shown = static_cast<QWidget*>(watched);
        if (shown->isWindow() && (shown->isModal() || qobject_cast<const QDialog*>(shown)))
            close();
    }
    return QWidget::eventFilter(watched, event);
}

bool TSplash::event(QEvent* event) {
    // Where the platform activates the window although it asked not to be, the keyboard goes back to
    // the main window at once.
    if (event->type() == QEvent::WindowActivate && parentWidget())
        parentWidget()->activateWindow();
    return QWidget::event(event);
}
