#pragma once

#include <string>

// Large pictures of plain content, written to a file as they are made, so
// that making one costs little memory (except a progressive JPEG, whose
// encoder holds the whole picture): for the memory bounds of the tests and
// the benchmarks. Every row is a horizontal ramp of the colour seed picks.
namespace pp::corpus {

// 8-bit RGB, every row filtered with "none" and deflated; a few hundred
// kilobytes for 16384 x 16384.
void WritePlainPng(const std::string& path, int width, int height, int seed);
// 4:2:0 at quality 75; progressive with libjpeg's usual scans.
void WritePlainJpeg(const std::string& path, int width, int height, bool progressive, int seed);
// 24 bits per pixel, bottom-up.
void WritePlainBmp(const std::string& path, int width, int height, int seed);

// A side x side picture of the kind the path's extension names: .png, .jpg
// (progressive if asked) or .bmp.
void WritePlainPicture(const std::string& path, int side, bool progressive, int seed);

}  // namespace pp::corpus
