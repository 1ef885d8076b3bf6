#pragma once

#include "Core/IPoint.h"

#include <memory>
#include <string>

namespace Core
{
// One look of the textured cursor. The texture library provides these over its textures; until it
// is installed the cursor has no pictures and draws nothing.
class CursorTexture
{
  public:
    virtual ~CursorTexture() = default;
    // Loads the picture and uploads it to the device; false when it cannot be loaded.
    virtual bool LoadAndUpload(const std::string& path) = 0;
    // Nominal size of the picture in screen units.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Binds the texture to stage 0 and draws it whole on (x, y) .. (x + width, y + height).
    virtual void DrawAt(int x, int y) = 0;
};

typedef std::unique_ptr<CursorTexture> (*CursorTextureFactory)();
// Null leaves cursors without pictures.
void SetCursorTextureFactory(CursorTextureFactory factory);

// The engine's textured mouse cursor with three looks: normal, active (over a widget that reacts)
// and pressed. Owned by the application; main thread.
class Cursor
{
  public:
    Cursor() = default;
    virtual ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    virtual void LoadTextures();
    virtual void SetNormal();
    virtual void SetActive();
    virtual void SetPressed();
    // The picture hangs below the hot spot: y grows upward.
    virtual void Draw(const IPoint& mouse);
    virtual bool IsActive() const;
    // True when the current look is the active or the pressed one.
    virtual bool IsOwnTexture() const;
    virtual bool IsForbidden() const;
    virtual void Update(float dt);

    void Hide() { _isHidden = true; }
    void Show() { _isHidden = false; }
    bool IsHidden() const { return _isHidden; }
    bool IsPressed() const { return _isPressed; }

  protected:
    std::unique_ptr<CursorTexture> _normal;
    std::unique_ptr<CursorTexture> _active;
    std::unique_ptr<CursorTexture> _pressed;
    CursorTexture* _current = nullptr;
    bool _isActive = false;
    bool _isPressed = false;
    bool _isHidden = false;
};

// Where the cursor picture's top-left corner lies relative to the mouse; the game sets (-8, 3).
extern IPoint CursorHotSpotOffset;

// The window system's own cursor: hidden until its display count is below 0, shown until it is 0
// or more. Nothing without a window system.
void HideSystemCursor();
void ShowSystemCursor();
} // namespace Core
