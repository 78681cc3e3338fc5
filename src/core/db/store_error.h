#pragma once

#include <stdexcept>
#include <string>

namespace dravik {

// Every failure of the store: SQLite errors, a refused insert, a closed store. It travels
// through the awaited task to the caller of the operation.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An insert refused before any SQL ran because required fields are absent.
class IntegrityError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace dravik
