#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <vector>

class QAbstractItemModel;

// Shows the lines of a list model one below the other, asking the model for those on screen only:
// a line view whose cost does not grow with the number of lines, for the rename preview of a
// million POIs (QListView lays out every row before it draws one). Scrolls a line at a time.
class TRenamePreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TRenamePreviewView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return model_; }
    // The row of the top line shown, and how many lines the view has room for.
    int FirstShown() const;
    int LinesShown() const;

    // Where each line starts in the text screen readers are given, with its length at the end;
    // counted on demand and kept until the model changes.
    bool lineStartsValid() const { return startsValid_; }
    const std::vector<qint64>& lineStarts() const { return starts_; }
    void keepLineStarts(std::vector<qint64> starts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineHeight() const;
    int rows() const;
    void updateScrollBars();

    QPointer<QAbstractItemModel> model_;
    std::vector<qint64> starts_;
    bool startsValid_ = false;
};
