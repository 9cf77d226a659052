#pragma once

namespace pp {

struct PreviewPlacement {
  bool fits;  // natural size (auto-size); otherwise stretched to width x height
  int left, top, width, height;
  friend bool operator==(const PreviewPlacement&, const PreviewPlacement&) = default;
};

// Where a picture of gw x gh goes in a panel of pw x ph: at natural size and
// centred when it fits (equal counts as fitting), else scaled into the
// centred square of the panel's shorter side. Integer division throughout;
// the second side is derived from the first as just set.
PreviewPlacement PlacePreview(int gw, int gh, int pw, int ph);

}  // namespace pp
