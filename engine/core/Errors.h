#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A lookup that had to succeed found nothing. The engine catches it at the boundary of every
// callback and sequence step, logs one line and carries on with the next component.
class MissingObject : public std::runtime_error {
public:
    explicit MissingObject(const std::string& what) : std::runtime_error("missing object: " + what) {}
};

// A content file (map, template, scene, save file, settings) is malformed. The message names the
// file, the object and the field where it can.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
