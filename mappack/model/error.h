#pragma once

#include <QString>
#include <stdexcept>

namespace mappack {

/// Every failure of the map pack. The text is UTF-8 and fit for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

/// Thrown by a long call whose progress callback asked it to stop.
class Aborted : public Error {
public:
    Aborted() : Error("The operation was cancelled.") {}
};

}  // namespace mappack
