#pragma once

#include <stdexcept>
#include <string>

namespace pp {

// The one exception type of the program: its text is what the error box shows.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pp
