#pragma once

#include <QAccessibleWidget>
#include <vector>

class TRenamePreviewView;

// The rename preview as screen readers take it: a read-only, multi-line text whose lines are the
// preview's lines. Lines are asked of the model only where a screen reader reads; the offsets of
// the lines are counted once per change of the model, so a million lines cost nothing until read.
class TRenamePreviewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TRenamePreviewAccessible(TRenamePreviewView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface: no selection and no cursor but at the start (read-only).
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

    // Installed once, for every preview view of the program.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    TRenamePreviewView* view() const;
    // The offset each line starts at, with the total at the end; kept until the model changes.
    const std::vector<qint64>& starts() const;
    int lineAt(int offset) const;
    QString line(int row) const;
};
