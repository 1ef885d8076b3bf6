#pragma once

#include "Core/IPoint.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch> class xml_node;
}

// An alpha mask: a pixel is opaque when its alpha reaches the limit. Rows bottom first (y up).
struct ISpyAlphaMask
{
    int width = 0;
    int height = 0;
    std::vector<bool> opaque;

    // Outside the picture: transparent.
    bool IsOpaque(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && opaque[static_cast<size_t>(y) * width + x];
    }
};
typedef std::shared_ptr<ISpyAlphaMask> ISpyAlphaMaskPtr;

// The object complexity of one level: which screen points of the playing area show each object,
// and a complexity value by the object's place in the level; written as "<stem>_complex.xml".
class ISpyComplexity
{
  public:
    struct Record
    {
        IPoint position;
        std::string id;
        std::vector<IPoint> points;
        ISpyAlphaMaskPtr texture;
        bool named = false;
    };

    // Reads an image into a mask; null when it cannot be read.
    typedef std::function<ISpyAlphaMaskPtr(const std::string& path, int alphaLimit)> MaskLoader;
    // The image readers of the program.
    static ISpyAlphaMaskPtr LoadMask(const std::string& path, int alphaLimit);

    explicit ISpyComplexity(MaskLoader loader = &ISpyComplexity::LoadMask) : _loader(std::move(loader)) {}

    // false (logged) when the level has no root.
    bool Compute(const rapidxml::xml_node<char>* levelRoot);
    // The document text; every named record with its complexity and up to 12 of its points.
    std::string Write();
    // Through a temporary file beside the path; false (logged) when it cannot be written.
    bool Save(const std::string& path);

    std::vector<Record> records;
    int namedCount = 0;

  private:
    MaskLoader _loader;
};
