/*
 * Draws a textured mouse cursor in one of three looks and shows or hides the window system's own
 * cursor. LoadTextures creates the looks through the installed factory, so the factory has to be
 * set first. The setters then choose the look by pointing _current at one of the owned pictures,
 * and Draw does nothing while that pointer is null.
 */
#include "Core/Cursor.h"

#include "platform/WindowSystem.h"

namespace Core
{
IPoint CursorHotSpotOffset(0, 0);

namespace
{
CursorTextureFactory g_textureFactory = nullptr;

std::unique_ptr<CursorTexture> LoadLook(const char* path)
{
    if (!g_textureFactory)
    {
        return nullptr;
    }
    std::unique_ptr<CursorTexture> texture = g_textureFactory();
    // A look whose picture could not be loaded has none: it draws nothing.
    if (texture && !texture->LoadAndUpload(path))
    {
        texture.reset();
    }
    return texture;
}
} // namespace

void HideSystemCursor()
{
    if (Platform::WindowSystem* system = Platform::GetWindowSystem())
    {
        // Each call lowers the display count by one, so a single call may not hide it: from 1 the
        // results are 0 and then -1, which ends the loop.
        while (system->ShowCursor(false) >= 0)
        {
        }
    }
}

void ShowSystemCursor()
{
    if (Platform::WindowSystem* system = Platform::GetWindowSystem())
    {
        while (system->ShowCursor(true) < 0)
        {
        }
    }
}

void SetCursorTextureFactory(CursorTextureFactory factory)
{
    g_textureFactory = factory;
}

Cursor::~Cursor() = default;

void Cursor::LoadTextures()
{
    _normal = LoadLook("textures/cur_normal.png");
    _active = LoadLook("textures/cur_active.png");
    _pressed = LoadLook("textures/cur_press.png");
    // _current only borrows from the owning pointers; reloading destroys the old pictures, so it
    // must be set again here.
    _current = _normal.get();
}

void Cursor::SetNormal()
{
    _current = _normal.get();
    _isActive = false;
    _isPressed = false;
}

void Cursor::SetActive()
{
    _current = _active.get();
    _isActive = true;
    _isPressed = false;
}

void Cursor::SetPressed()
{
    _current = _pressed.get();
    // _isActive keeps its value, so a press over an active widget reports both states.
    _isPressed = true;
}

void Cursor::Draw(const IPoint& mouse)
{
    if (!_current)
    {
        return;
    }
    const int x = mouse.x + CursorHotSpotOffset.x;
    // DrawAt takes the lower edge, as y grows upward. With mouse y 100, offset 3 and height 32 the
    // picture spans 71 to 103.
    const int y = mouse.y + CursorHotSpotOffset.y - _current->GetHeight();
    _current->DrawAt(x, y);
}

bool Cursor::IsActive() const
{
    return _isActive;
}

bool Cursor::IsOwnTexture() const
{
    // Compared by look, not by picture: without pictures all three pointers are null.
    return _isActive || _isPressed;
}

bool Cursor::IsForbidden() const
{
    // This class has no forbidden look; a subclass can override the answer.
    return false;
}

void Cursor::Update(float) {}
} // namespace Core
