// One face for the dialog's three kinds of list (combo box, drop-down list, list box), so that each
// list operation is written once.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QComboBox;
class QListWidget;

namespace kirandel::platform {

class EditFilter;

// Indexes from 0; -1 for no item.
class ListAdapter {
public:
    virtual ~ListAdapter() = default;

    virtual int Count() const = 0;
    virtual QString Text(int index) const = 0;
    virtual std::uint32_t Data(int index) const = 0;
    // Inserts before `index` (Count() appends); the selection and an edit field's text stay.
    virtual void Insert(int index, const QString& text, std::uint32_t data) = 0;
    virtual int Selection() const = 0;
    // -1 clears the selection.
    virtual void Select(int index) = 0;
    virtual void Clear() = 0;
    // Scrolls so that `index` is the top visible line, or as near as the list can scroll; false
    // when this kind of list has no such scrolling.
    virtual bool ScrollToTop(int index) = 0;

    bool Holds(int index) const { return index >= 0 && index < Count(); }
};

// `filter` is the edit field's filter of an editable combo box, else null.
std::unique_ptr<ListAdapter> MakeComboList(QComboBox* combo, EditFilter* filter);
std::unique_ptr<ListAdapter> MakeListBox(QListWidget* list);

// Where `text` goes in a sorted list: before the first item that it precedes, case-blind.
int SortedPosition(const ListAdapter& list, const QString& text);

} // namespace kirandel::platform
