/*
 * Adapts Texture to Core's cursor interface and registers a factory, through which Core can create
 * such pictures without knowing the class.
 */
#include "resources/CursorPictures.h"

#include "Core/Cursor.h"
#include "Core/Log.h"
#include "render/Texture.h"
#include "resources/ImageLoader.h"

#include <memory>

namespace Render
{
namespace
{
class CursorPicture final : public Core::CursorTexture
{
  public:
    bool LoadAndUpload(const std::string& path) override
    {
        // Asked before loading, so that a set without cursor pictures gets one line per look
        // instead of the loader's error.
        std::string file = path;
        std::string alphaFile;
        // The lookup gets a copy of the path, so Load below still receives it as the caller gave
        // it.
        if (ResolveImageFile(file, alphaFile) == GfxFileInfo::KIND_NONE)
        {
            LogWarning("Cursor picture " + path + " not found; the cursor has no picture for that look");
            return false;
        }
        _texture.Load(path);
        // An empty bitmap is how a failed load is recognised; returning here keeps it from being
        // uploaded.
        if (_texture.GetBitmapRect().width <= 0 || _texture.GetBitmapRect().height <= 0)
            return false;
        _texture.Upload(true);
        return true;
    }
    int GetWidth() const override { return _texture.GetBitmapRect().width; }
    int GetHeight() const override { return _texture.GetBitmapRect().height; }
    void DrawAt(int x, int y) override
    {
        // The texture has to be bound before it is drawn, since other drawing may have changed
        // stage 0.
        _texture.Bind(0, 0);
        _texture.DrawIPoint(IPoint(x, y));
    }

  private:
    Texture _texture;
};

std::unique_ptr<Core::CursorTexture> MakeCursorPicture()
{
    return std::unique_ptr<Core::CursorTexture>(new CursorPicture);
}
} // namespace

void InstallCursorPictures()
{
    Core::SetCursorTextureFactory(MakeCursorPicture);
}
} // namespace Render
