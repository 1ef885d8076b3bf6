#pragma once

#include <string>

class TiXmlElement;

namespace Platform
{
class Texture9;
}

namespace Render
{

// A 3D or cube-map texture read whole from a DDS file (uncompressed 32-bit pixels). Made from its
// description, uploaded and released with its resource group. Main thread.
class VolumeTexture
{
public:
    explicit VolumeTexture(const std::string& path_);
    VolumeTexture(const VolumeTexture&) = delete;
    VolumeTexture& operator=(const VolumeTexture&) = delete;
    virtual ~VolumeTexture();
    virtual int GetMemoryInUse() const;
    virtual void Upload();
    virtual void Bind(int stage, int combine);
    virtual void Release();

    std::string name, group, path;
    bool isCurrent = false, isCurrentStage = false;
    bool uploaded = false;
    Platform::Texture9* deviceTexture = nullptr;
    int filter = 1;
    int addressMode = 1;
};

class CubeTexture
{
public:
    explicit CubeTexture(const std::string& path_);
    CubeTexture(const CubeTexture&) = delete;
    CubeTexture& operator=(const CubeTexture&) = delete;
    virtual ~CubeTexture();
    virtual int GetMemoryInUse() const;
    virtual void Upload();
    virtual void Bind(int stage, int combine);
    virtual void Release();
    void SetFilter(int filter_) { filter = filter_; }

    std::string name, group, path;
    bool isCurrent = false, isCurrentStage = false;
    bool uploaded = false;
    Platform::Texture9* deviceTexture = nullptr;
    int filter = 1;
    int addressMode = 1;
};

// From a description element: none without "path"; "filter" "NEAREST" gives point filtering.
VolumeTexture* CreateVolumeTexture(const TiXmlElement& element);
CubeTexture* CreateCubeTexture(const TiXmlElement& element);

} // namespace Render
