#pragma once
// The one way tests replace a part of the program (the sound output, the random seed, the file
// chooser's run, the update lock, the message box): the program asks the part's hook for a
// replacement and does the real thing when there is none. A test holds a Replacement; when that
// goes out of scope, even from a failed assertion, the hook has its old value back.

#include <utility>

template <class T> class THook {
public:
    class [[nodiscard]] Replacement {
    public:
        Replacement(THook& hook, T value)
            : hook_(hook), saved_(std::exchange(hook.value_, std::move(value))) {}
        ~Replacement() { hook_.value_ = std::move(saved_); }
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

    private:
        THook& hook_;
        T saved_;
    };

    // The replacement in force; empty (null, no value) when there is none.
    const T& Get() const { return value_; }
    Replacement Replace(T value) { return Replacement(*this, std::move(value)); }

private:
    T value_{};
};
