// The record a dialog is opened on (DialogBoxParam's extra parameter), kept with its type so that a
// procedure reads it back as what it is, never through a cast of its own.
#pragma once

#include <cstddef>
#include <typeinfo>

namespace kirandel::platform {

class DialogParam {
public:
    DialogParam() = default;
    // Implicit, so that a call passes `nullptr` or the record's address as it stands.
    DialogParam(std::nullptr_t) {}
    template <typename Record>
    DialogParam(Record* record) : address_(record), type_(record != nullptr ? &typeid(Record) : nullptr) {}

    // The record when it is a `Record`; null when there is none or it is of another type.
    template <typename Record>
    Record* As() const {
        return type_ != nullptr && *type_ == typeid(Record) ? static_cast<Record*>(address_) : nullptr;
    }
    bool Empty() const { return address_ == nullptr; }

private:
    void* address_ = nullptr;
    const std::type_info* type_ = nullptr;
};

} // namespace kirandel::platform
