#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace dravik {

// The state of an asynchronous node: loading, data or error. Loading and error keep the
// last data the node held, so a screen can go on showing it while new data is on its way.
template <typename T> class AsyncValue {
public:
    enum class Kind { loading, data, error };

    static AsyncValue loading() { return AsyncValue(Kind::loading, std::nullopt, nullptr); }
    static AsyncValue data(T value)
    {
        return AsyncValue(Kind::data, std::optional<T>(std::move(value)), nullptr);
    }
    static AsyncValue error(std::exception_ptr e)
    {
        return AsyncValue(Kind::error, std::nullopt, e);
    }

    // This state carrying over the data of `previous` when it has none of its own.
    AsyncValue withPrevious(const AsyncValue& previous) const
    {
        if (kind_ == Kind::data || !previous.data_)
            return *this;
        return AsyncValue(kind_, previous.data_, error_);
    }

    Kind kind() const { return kind_; }
    bool isLoading() const { return kind_ == Kind::loading; }
    bool hasError() const { return kind_ == Kind::error; }
    // True when data is at hand, current or kept from before.
    bool hasValue() const { return data_.has_value(); }
    std::exception_ptr error() const { return error_; }

    // The value rule: the data when there is some (current or kept); in loading without
    // data nothing; in error without data the error is raised.
    std::optional<T> value() const
    {
        if (!data_ && kind_ == Kind::error)
            std::rethrow_exception(error_);
        return data_;
    }
    // The value, or `fallback` where the value rule gives nothing.
    T valueOr(T fallback) const
    {
        if (data_)
            return *data_;
        if (kind_ == Kind::error)
            std::rethrow_exception(error_);
        return fallback;
    }
    // The data without raising anything; nothing when there is none.
    std::optional<T> valueOrNull() const { return data_; }

private:
    AsyncValue(Kind k, std::optional<T> d, std::exception_ptr e)
        : kind_(k)
        , data_(std::move(d))
        , error_(std::move(e))
    {
    }

    Kind kind_;
    std::optional<T> data_;
    std::exception_ptr error_;
};

} // namespace dravik
