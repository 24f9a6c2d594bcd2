#pragma once

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TCheckList;

// One row of a checkable list: the POI name, the identifier below it, a check mark and the index of
// the record it shows. Items keep their address while the list is sorted or shrinks, because a
// record points back at the item that shows it.
class TListItem {
public:
    const QString& Text() const { return text_; }
    const QString& Detail() const { return detail_; }
    bool Checked() const { return checked_; }
    int Tag() const { return tag_; }
    int Index() const { return row_; }

    void setText(const QString& text);
    void setDetail(const QString& detail);
    void setChecked(bool checked);
    void setTag(int tag) { tag_ = tag; }

private:
    friend class TCheckList;
    explicit TListItem(TCheckList* owner, int row) : owner_(owner), row_(row) {}

    TCheckList* owner_;
    int row_;
    QString text_;
    QString detail_;
    bool checked_ = false;
    int tag_ = 0;
};

// The checkable item list behind each visual list. It is a Qt item model, so a view shows it
// without copying; every change reaches attached views, at the latest when the outermost update
// bracket closes.
class TCheckList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DetailRole = Qt::UserRole + 1, TagRole };
    // Comparison of two items: negative, zero or positive.
    using Compare = std::function<int(const TListItem&, const TListItem&)>;

    explicit TCheckList(QObject* parent = nullptr);
    ~TCheckList() override;

    TListItem* Add();
    TListItem* Item(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear();
    void Delete(int index);
    void CheckAll();
    void UncheckAll();
    int CheckedCount() const;
    int FirstChecked() const;
    void Sort(const Compare& compare);

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Sort mode of the list: 0 by appearance, 1 by name.
    int Tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void enabledChanged(bool enabled);

private:
    friend class TListItem;
    void itemChanged(const TListItem* item, int role);
    void setAllChecked(bool checked);

    std::vector<std::unique_ptr<TListItem>> items_;
    int updateDepth_ = 0;
    bool enabled_ = true;
    int tag_ = 0;
};

// Keeps a list's update bracket open for a scope, also when an exception leaves it.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TCheckList& list) : list_(list) { list_.BeginUpdate(); }
    ~TUpdateBracket() { list_.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TCheckList& list_;
};
