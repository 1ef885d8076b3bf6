#include "game/tankscene/Tank.h"

#include "Core/Message.h"
#include "game/data/TankInfo.h"

namespace
{
Tank* currentTank = nullptr;
std::string currentBackgroundName;
bool developerEdit = false;
} // namespace

Tank::Tank(bool itemEvents, TankOwner* owner)
    : _tutorial(new TankTutorialHooks()), _itemEvents(itemEvents), _owner(owner)
{
    if (owner)
    {
        if (TankTutorialHooksPtr tutorial = owner->LoadTankTutorial())
        {
            _tutorial = tutorial;
        }
    }
}

Tank::~Tank()
{
    ClearContents();
    if (currentTank == this)
    {
        currentTank = nullptr;
    }
}

void Tank::Draw() {}
void Tank::Update(float /*dt*/) {}
void Tank::AcceptMessage(const Message& /*message*/) {}
bool Tank::MouseDown(const IPoint& /*point*/)
{
    return false;
}
void Tank::MouseUp(const IPoint& /*point*/) {}
void Tank::MouseMove(const IPoint& /*point*/) {}
bool Tank::IsMouseOver(const IPoint& /*point*/)
{
    return false;
}
int Tank::GetHoverState(const IPoint& /*point*/)
{
    return 0;
}
void Tank::KeyPress(int /*steps*/) {}
void Tank::InitializeTank(bool /*first*/) {}
void Tank::InitializeForScreensaver(TankInfo /*tankInfo*/, bool preview, bool /*skipScript*/)
{
    _previewMode = preview;
    _staticMode = !preview;
}
void Tank::WriteTankInfo(bool /*skip*/) {}
void Tank::SetBackground(const std::string& /*name*/) {}
void Tank::SetWidgetLink(const TankInventoryPtr& inventory)
{
    _inventory = inventory;
}
void Tank::SetTutorial(const TankTutorialHooksPtr& tutorial)
{
    _tutorial = tutorial ? tutorial : TankTutorialHooksPtr(new TankTutorialHooks());
}
void Tank::ClearContents()
{
    _fishes.clear();
    _foodPieces.clear();
    _decorations.clear();
    _xpStars.clear();
    _tankCoins.clear();
    _tankShells.clear();
    _items.clear();
    _schools.clear();
}
void Tank::BindListsToLua() {}
std::string Tank::GetTutorialStep() const
{
    return _tutorial->IsActive() ? _tutorial->GetStepName() : std::string();
}
void Tank::UploadDecorationResources() {}
void Tank::DrawItems() {}
void Tank::DrawOverlay() {}
void Tank::DrawAppearingBackground() {}
void Tank::DrawDisappearingXpStars(bool /*onlyDisappearing*/) {}
void Tank::DrawDisappearingTankCoins() {}
void Tank::DrawDisappearingTankShells() {}
bool Tank::IsPositionVisible(const math::Vector3& /*position*/)
{
    return true;
}
void Tank::RenderToTexture() {}
void Tank::EnsureRenderTargets(bool /*release*/) {}
IPoint Tank::ReserveFloorCell(float /*height*/, int /*halfWidth*/, int /*rows*/)
{
    return IPoint(-1, -1);
}
void Tank::FreeFloorCell(const IPoint& /*cell*/, int /*halfWidth*/) {}
math::Vector3 Tank::FloorCellToTankPos(const IPoint& /*cell*/, float height) const
{
    return math::Vector3(0.0f, height, 0.0f);
}
math::Vector3 Tank::RandomFloorPoint(float height) const
{
    return math::Vector3(0.0f, height, 0.0f);
}
bool Tank::IsFloorCellTaken(int column, int row) const
{
    return column >= 0 && column < FLOOR_COLUMNS && row >= 0 && row < FLOOR_ROWS &&
           _floorGrid[row * FLOOR_COLUMNS + column] != 0;
}
void Tank::AddItem(const BaseTankItemPtr& item)
{
    if (item)
    {
        _items.push_back(item);
    }
}
Fish* Tank::Fishes::getByDialogIndex(int /*index*/)
{
    return empty() ? nullptr : front();
}
void Tank::Fishes::Feed(float /*amount*/) {}

Tank* Tank::GetCurrentTank()
{
    return currentTank;
}
void Tank::SetCurrentTank(Tank* tank)
{
    currentTank = tank;
}
const std::string& Tank::GetCurrentBackgroundName()
{
    return currentBackgroundName;
}
void Tank::SetCurrentBackgroundName(const std::string& name)
{
    currentBackgroundName = name;
}
bool Tank::IsDeveloperEditOn()
{
    return developerEdit;
}
void Tank::SetDeveloperEdit(bool on)
{
    developerEdit = on;
}
