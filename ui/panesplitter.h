#pragma once

#include <QSplitter>

// The splitter between the input pane and the POI pane. The input pane keeps the width the window
// last gave it whenever the splitter's own width changes, and gives up only what the POI pane lacks
// of its minimum width: a squeeze that passes, as while the map's dock comes and goes, leaves both
// panes as they were once it is over. Neither pane is ever narrower than its minimum width.
class TPaneSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit TPaneSplitter(QWidget* parent = nullptr);

    // The input pane's kept width, and a new one for it (no less than its minimum), shown at once.
    int Kept() const { return kept_; }
    void keep(int inputWidth);
    // The width both panes need side by side: the input pane at its kept width, the POI pane at its
    // minimum.
    int Needed() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();

    int kept_ = 0;
};
