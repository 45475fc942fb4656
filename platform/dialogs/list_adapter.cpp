// The list operations on QComboBox and QListWidget.
#include "platform/dialogs/list_adapter.h"

#include "platform/dialogs/dialog_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVariant>

namespace kirandel::platform {

namespace {

class ComboList final : public ListAdapter {
public:
    ComboList(QComboBox* combo, EditFilter* filter) : combo_(combo), filter_(filter) {}

    int Count() const override { return combo_->count(); }
    QString Text(int index) const override { return combo_->itemText(index); }
    std::uint32_t Data(int index) const override { return combo_->itemData(index, Qt::UserRole).toUInt(); }

    // Inserts like the platform's lists do: the selection and an editable box's text stay as they
    // were (the toolkit would make a first item current).
    void Insert(int index, const QString& text, std::uint32_t data) override {
        const int before = combo_->currentIndex();
        const QString edited = combo_->isEditable() ? combo_->lineEdit()->text() : QString();
        combo_->insertItem(index, text, QVariant(data));
        if (before < 0 && combo_->currentIndex() >= 0) {
            combo_->setCurrentIndex(-1);
        }
        if (combo_->isEditable() && combo_->lineEdit()->text() != edited) {
            filter_->BeginProgramChange();
            combo_->lineEdit()->setText(edited);
            filter_->EndProgramChange();
        }
    }

    int Selection() const override { return combo_->currentIndex(); }
    void Select(int index) override { combo_->setCurrentIndex(Holds(index) ? index : -1); }
    void Clear() override { combo_->clear(); }
    bool ScrollToTop(int) override { return false; }

private:
    QComboBox* combo_;
    EditFilter* filter_;
};

class ListBox final : public ListAdapter {
public:
    explicit ListBox(QListWidget* list) : list_(list) {}

    int Count() const override { return list_->count(); }
    QString Text(int index) const override { return list_->item(index)->text(); }
    std::uint32_t Data(int index) const override { return list_->item(index)->data(Qt::UserRole).toUInt(); }

    void Insert(int index, const QString& text, std::uint32_t data) override {
        auto* item = new QListWidgetItem(text);
        if (data != 0) {
            item->setData(Qt::UserRole, QVariant(data));
        }
        list_->insertItem(index, item);
    }

    int Selection() const override {
        const auto selected = list_->selectedItems();
        return selected.isEmpty() ? -1 : list_->row(selected.front());
    }

    void Select(int index) override {
        list_->clearSelection();
        if (Holds(index)) {
            list_->setCurrentRow(index);
            list_->item(index)->setSelected(true);
        } else {
            // No current row either (also none that the focus coming in would make), so that Home
            // and Down select the first item, as from nothing selected on any list.
            list_->setCurrentIndex(QModelIndex());
        }
    }

    void Clear() override { list_->clear(); }

    bool ScrollToTop(int index) override {
        list_->doItemsLayout(); // an item not laid out yet cannot be scrolled to
        list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
        return true;
    }

private:
    QListWidget* list_;
};

} // namespace

std::unique_ptr<ListAdapter> MakeComboList(QComboBox* combo, EditFilter* filter) {
    return std::make_unique<ComboList>(combo, filter);
}

std::unique_ptr<ListAdapter> MakeListBox(QListWidget* list) {
    return std::make_unique<ListBox>(list);
}

int SortedPosition(const ListAdapter& list, const QString& text) {
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        if (QString::compare(text, list.Text(i), Qt::CaseInsensitive) < 0) {
            return i;
        }
    }
    return count;
}

} // namespace kirandel::platform
