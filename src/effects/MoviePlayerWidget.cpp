/*
 * Plays a clip, an XML list of scenes with subtitles and background tracks, as a widget driven by
 * messages. Play loads the clip and starts its first scene; Update then advances the current
 * player and the clip clock by scaled time and moves on when a scene ends. Stop and SkipScene lead
 * to Finish, which fades the sounds and posts the outcome; a finished clip goes on to the photo
 * sequence. Draw layers scene, fade, frame, photo and subtitles, and also starts the subtitle
 * sounds. Scene entries and scene players are parallel lists under one index.
 */
#include "effects/MoviePlayerWidget.h"

#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"
#include "audio/AudioManager.h"
#include "effects/LayeredAnimation.h"
#include "effects/MoviePlayerResources.h"
#include "gui/EngineWidgetKit.h"
#include "gui/WidgetFactory.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
class AudioManagerSounds final : public MovieSoundsInterface
{
  public:
    void PlayTrack(const std::string& name) override { MM::AudioManager::Instance().PlayTrack(name, false, 1.0f, 1.0f); }
    void FadeOutTrack(float time) override { MM::AudioManager::Instance().FadeOutTrack(time); }
    int PlaySample(const std::string& name) override
    {
        return MM::AudioManager::Instance().PlaySample(name, false, 1.0f, 1.0f, false);
    }
    void FadeSample(int channel, float time, float target) override
    {
        MM::AudioManager::Instance().FadeSample(channel, time, target);
    }
};

// Not owned: whoever installs a target must keep it alive while movies may use it; null brings the
// audio manager back.
MovieSoundsInterface* installedSounds = nullptr;

MovieSoundsInterface& Sounds()
{
    static AudioManagerSounds audio;
    return installedSounds ? *installedSounds : audio;
}

// "%f" reading: 0 when the text is not a number.
float ReadFloat(const std::string& text)
{
    float value = 0;
    if (std::sscanf(text.c_str(), "%f", &value) != 1)
        return 0;
    return value;
}

// The fallback covers a missing attribute only; one whose text is not a number gives 0.
float FloatAttribute(const TiXmlElement* element, const char* name, float fallback)
{
    const char* value = element->Attribute(name);
    return value ? ReadFloat(value) : fallback;
}

std::string StringAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

// FADE_TIME and FULL_TURN belong together: at 0.25 of a full turn the sine reaches 1 and the
// cosine 0, so another FADE_TIME would make the scene fades begin or end with a jump.
const float FULL_TURN = 3.1415927f * 0.5f * 4.0f;
const float FADE_TIME = 0.25f;
const float SUBTITLE_FADE = 0.3f;
} // namespace

void SetMovieSounds(MovieSoundsInterface* sounds)
{
    installedSounds = sounds;
}

namespace GUI
{
MoviePlayerWidget::MoviePlayerWidget(const std::string& name_, const TiXmlElement* element) : Widget(name_, element)
{
    if (element)
    {
        scale = FloatAttribute(element, "scale", 1.0f);
        frameTexture = GetWidgetTexture(StringAttribute(element, "frameTexture"));
        photoTexture = GetWidgetTexture(StringAttribute(element, "multPhoto"));
    }
    color = Color(255, 255, 255, 255);
    // Place, size and tilt of the photo are read with one shared time, so key n of one spline
    // belongs with key n of the others.
    photoPath.addKey(FPoint(640, 40));
    photoPath.addKey(FPoint(400, 330));
    photoPath.addKey(FPoint(400, 300));
    photoPath.CalculateGradient(false);
    photoZoom.addKey(0.34f);
    photoZoom.addKey(0.73f);
    photoZoom.addKey(1.0f);
    photoZoom.CalculateGradient(false);
    photoAngle.addKey(15.0f);
    photoAngle.addKey(0.0f);
    photoAngle.addKey(0.0f);
    photoAngle.CalculateGradient(false);
}

MoviePlayerWidget::~MoviePlayerWidget()
{
    ReleaseResource();
}

// The clip's name goes along as data so that a listener can tell which clip reports; Finish leaves
// it set.
void MoviePlayerWidget::Post(const std::string& messageName, int value)
{
    Core::GetMessageManager().putMessage(Message(messageName, clipName, value));
}

// Players go first, since their picture objects hold bare pointers to textures the manager
// deletes. sceneEntries stays filled, which is why StartScene checks both lists.
void MoviePlayerWidget::ReleaseResource()
{
    for (MoviePlayer* player : scenePlayers)
        delete player;
    scenePlayers.clear();
    currentPlayer = nullptr;
    if (resources)
        resources->ReleaseAll();
}

void MoviePlayerWidget::AcceptMessage(const Message& message)
{
    if (message.is("Play"))
    {
        PlayClip(message.getData(), false);
        photoMode = false;
        photoTime = 0;
    }
    else if (message.is("Pause"))
    {
        if (state == PLAYING)
        {
            if (currentPlayer)
                currentPlayer->paused = true;
            state = PAUSED;
        }
    }
    else if (message.is("Stop"))
    {
        Finish(false);
    }
    else if (message.is("SkipScene"))
    {
        // Ends the whole clip as finished, not just the current scene.
        if (state != STOPPED)
            Finish(true);
    }
    else if (message.is("PlayFromScene"))
    {
        // Needs a loaded clip: once Finish has cleared the entries, StartScene refuses any index.
        StartScene(message.getIntegerParam(), message.getData() == "looped");
    }
    else if (message.is("SetFading"))
    {
        fading = message.getIntegerParam() != 0;
    }
    else if (message.is("SetToPauseOnFinish"))
    {
        pauseOnFinish = message.getIntegerParam() != 0;
    }
    else if (message.is("SetLooped"))
    {
        if (currentPlayer)
            currentPlayer->SetLooped(message.getIntegerParam() != 0);
    }
    else if (message.is("SetTimeScale"))
    {
        // Holds until the next scene starts, when StartScene sets that scene's own speed.
        timeScale = ReadFloat(message.getData());
    }
    else if (message.is("ReleaseResource"))
    {
        ReleaseResource();
    }
}

Message MoviePlayerWidget::QueryState(const Message& query)
{
    if (query.is("GetObjPosition"))
    {
        // Without a current player, or an object of that id, the answer is (0, 0).
        Message answer("Position");
        answer.getVariables().setFPoint("pos", currentPlayer ? currentPlayer->GetObjectPosition(query.getData())
                                                             : FPoint(0, 0));
        return answer;
    }
    return Widget::QueryState(query);
}

void MoviePlayerWidget::PlayClip(const std::string& name_, bool looped)
{
    color = Color(255, 255, 255, 255);
    // A clip in progress is not replaced: a paused one resumes, a playing one just goes on, and
    // the name asked for is ignored. Another clip needs Stop first.
    if (state != STOPPED)
    {
        Resume(looped);
        return;
    }
    // A name ending in .xml is used as a path as it stands; intro becomes clips/intro.xml.
    const bool isPath = name_.size() >= 4 && name_.compare(name_.size() - 4, 4, ".xml") == 0;
    const std::string path = isPath ? name_ : "clips/" + name_ + ".xml";
    clipName = name_;
    LoadClip(path, looped);
    state = PLAYING;
}

void MoviePlayerWidget::Resume(bool looped)
{
    if (state != PAUSED)
        return;
    state = PLAYING;
    if (currentPlayer)
    {
        currentPlayer->SetLooped(looped);
        currentPlayer->paused = false;
    }
}

void MoviePlayerWidget::LoadClip(const std::string& path, bool looped)
{
    Xml::TiXmlDocument document;
    const bool isLoaded = document.LoadFile(path);
    resources = boost::make_shared<MoviePlayer::ResourceManager>();
    sceneEntries.clear();
    subtitles.clear();
    backgroundSounds.clear();
    clipTime = 0;
    // A clip played before and not released: its scenes give way to the new clip's.
    for (MoviePlayer* player : scenePlayers)
        delete player;
    scenePlayers.clear();
    currentPlayer = nullptr;
    sceneIndex = -1;

    const TiXmlElement* root = isLoaded ? document.RootElement() : nullptr;
    if (!root || root->ValueStr() != "scenes")
    {
        if (isLoaded)
            LogWarning("Clip \"" + path + "\": the root is not \"scenes\"; nothing to play");
        return;
    }
    std::string scenePath;
    for (const TiXmlElement* scene = root->FirstChildElement("scene"); scene;
         scene = scene->NextSiblingElement("scene"))
    {
        // A scene without a path takes the last one given, so one file can be listed again at
        // another speed.
        if (scene->Attribute("path"))
            scenePath = scene->Attribute("path");
        SceneEntry entry;
        entry.path = scenePath;
        entry.speed = FloatAttribute(scene, "speed", 1.0f);
        sceneEntries.push_back(entry);
        MoviePlayer* player = new MoviePlayer(resources);
        scenePlayers.push_back(player);
        player->LoadFile(scenePath);
    }
    for (const TiXmlElement* subtitle = root->FirstChildElement("subtitle"); subtitle;
         subtitle = subtitle->NextSiblingElement("subtitle"))
    {
        SubtitleEntry entry;
        const std::string textId = StringAttribute(subtitle, "textId");
        entry.text = Core::ResourceRegistry::Instance().GetTextPtr(textId);
        entry.start = FloatAttribute(subtitle, "start", 0.0f);
        entry.end = FloatAttribute(subtitle, "end", 0.0f);
        entry.position = ReadPoint(subtitle);
        if (subtitle->Attribute("nameSound"))
        {
            entry.soundName = subtitle->Attribute("nameSound");
            entry.soundStart = FloatAttribute(subtitle, "startSound", 0.0f);
        }
        subtitles.push_back(entry);
    }
    for (const TiXmlElement* sound = root->FirstChildElement("fonSound"); sound;
         sound = sound->NextSiblingElement("fonSound"))
    {
        BackgroundSound entry;
        entry.soundName = StringAttribute(sound, "nameSound");
        entry.startTime = entry.timeLeft = FloatAttribute(sound, "timeSound", 0.0f);
        // A track due at 0 or earlier starts during loading; later ones are counted down in
        // Update.
        if (entry.timeLeft <= 0)
        {
            entry.started = true;
            Sounds().PlayTrack(entry.soundName);
        }
        backgroundSounds.push_back(entry);
    }
    StartScene(0, looped);
}

void MoviePlayerWidget::StartScene(int index, bool looped)
{
    if (index < 0 || size_t(index) >= sceneEntries.size() || size_t(index) >= scenePlayers.size())
        return;
    clipTime = 0;
    // The clip clock is rebuilt from the scenes before this one: after durations 4 and 3, scene 2
    // starts at 7. Subtitle times are on this clock, so they keep in step after a jump, and
    // overshoot from the scene before is dropped.
    for (int i = 0; i < index; ++i)
        clipTime += scenePlayers[size_t(i)]->GetDuration();
    sceneIndex = index;
    timeScale = sceneEntries[size_t(index)].speed;
    currentPlayer = scenePlayers[size_t(index)];
    currentPlayer->SetOffset(position);
    currentPlayer->SetLooped(looped);
    currentPlayer->Reset();
    currentPlayer->paused = false;
    sceneDuration = currentPlayer->GetDuration();
    state = PLAYING;
}

void MoviePlayerWidget::Finish(bool finished)
{
    if (state == STOPPED)
        return;
    // Channel 0 is a channel too; only -1 means the sound never started.
    for (SubtitleEntry& subtitle : subtitles)
    {
        if (subtitle.soundChannel >= 0)
        {
            subtitle.soundPlayed = false;
            Sounds().FadeSample(subtitle.soundChannel, 1.0f, 0.0f);
        }
    }
    for (size_t i = 0; i < backgroundSounds.size(); ++i)
        Sounds().FadeOutTrack(1.0f);
    // Only the entries go. The players and currentPlayer remain, so Draw can still show the last
    // picture beneath the photo until photoTime reaches 1.
    sceneEntries.clear();
    sceneIndex = -1;
    state = STOPPED;
    if (finished)
    {
        Post("Finished", 0);
        photoMode = true;
        photoTime = 0;
    }
    else
    {
        Post("Stopped", 0);
    }
}

void MoviePlayerWidget::Update(float dt)
{
    // Scenes, clip clock, track delays and photo all run on this scaled time: at speed 2 a track
    // due at 6 starts after 3 seconds of dt.
    const float a = dt * timeScale;
    if (state == PLAYING)
    {
        if (!currentPlayer)
            return;
        clipTime += a;
        for (BackgroundSound& sound : backgroundSounds)
        {
            if (sound.started)
                continue;
            sound.timeLeft -= a;
            if (sound.timeLeft <= 0)
            {
                sound.started = true;
                Sounds().PlayTrack(sound.soundName);
            }
        }
        // A scene held at its end (pause on finish, resumed) stays there.
        const bool isAtEnd = currentPlayer->GetTime() == sceneDuration && !currentPlayer->IsLooped();
        if (!isAtEnd)
            currentPlayer->UpdateUnlessPaused(a);
        // The exact comparison relies on the player ending with its time equal to the duration,
        // not merely past it.
        if (currentPlayer->GetTime() == sceneDuration && !currentPlayer->IsLooped())
        {
            if (size_t(sceneIndex) + 1 == sceneEntries.size())
            {
                // With pauseOnFinish the last frame is held in PAUSED. A later Play resumes it,
                // and as it is still at its end, PlayedToFinish is posted again. Finish works from
                // PAUSED too, as it turns away only STOPPED.
                currentPlayer->paused = true;
                state = PAUSED;
                if (pauseOnFinish)
                    Post("PlayedToFinish", 0);
                else
                    Finish(true);
            }
            else
            {
                // StartScene moves sceneIndex, so it runs before the post and NextScene reports
                // the new scene. Looping is not carried over.
                StartScene(sceneIndex + 1, false);
                Post("NextScene", sceneIndex);
            }
        }
    }
    else if (photoMode && photoTime < 3.0f)
    {
        // With dt in seconds and speed 1 the photo moves for 2 seconds, until photoTime is 1, and
        // then rests. EndSkipMult follows at 3, after 6 seconds, and is not repeated because the
        // branch closes there.
        photoTime += a * 0.5f;
        if (photoTime >= 3.0f)
            Post("EndSkipMult", 0);
    }
}

FPoint MoviePlayerWidget::PhotoPosition(float t) const
{
    return photoPath.getGlobalFrame(std::min(t, 1.0f));
}

float MoviePlayerWidget::PhotoZoom(float t) const
{
    return photoZoom.getGlobalFrame(std::min(t, 1.0f));
}

float MoviePlayerWidget::PhotoAngle(float t) const
{
    return photoAngle.getGlobalFrame(std::min(t, 1.0f));
}

// Gives the strength of the black cover around a scene change, or false when there is none. The
// first scene does not fade in, nor the last one out. At t = 0.125 the fade-in gives 1 - sin(45
// degrees), about 0.29; the same distance before the end the fade-out gives cos(45 degrees), about
// 0.71.
bool MoviePlayerWidget::FadeAlpha(float& alpha) const
{
    if (!currentPlayer)
        return false;
    const float t = currentPlayer->GetTime();
    if (t < FADE_TIME && sceneIndex != 0)
    {
        alpha = 1.0f - std::sin(t * FULL_TURN);
        return true;
    }
    // After Finish, sceneIndex -1 plus one wraps to 0 and equals the size of the emptied list, so
    // this branch does not darken the held last picture.
    if (sceneDuration - t < FADE_TIME && size_t(sceneIndex) + 1 != sceneEntries.size())
    {
        alpha = std::cos((t - sceneDuration) * FULL_TURN);
        return true;
    }
    return false;
}

void MoviePlayerWidget::DrawFrameTexture()
{
    if (frameTexture)
        frameTexture->DrawIPoint(IPoint(0, 0));
}

void MoviePlayerWidget::Draw()
{
    if (!currentPlayer || !Render::device)
        return;
    if (scale != 1.0f)
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        Render::device->Scale(scale, scale, 1.0f);
    }
    // Closed by EndColor on the last line, so nothing in between may return early.
    Render::BeginColor(color);
    if (!(photoMode && photoTime >= 1.0f))
        currentPlayer->Draw(0.0f, 1.0f);
    if (scale != 1.0f)
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PopMatrix();
    }
    float fade = 0;
    if (fading && FadeAlpha(fade))
    {
        // A square of the longer screen side covers the screen either way round. It is drawn
        // outside the scale matrix and before frame and subtitles, which therefore stay undimmed.
        const int side = std::max(Render::device->GetScreenWidth(), Render::device->GetScreenHeight());
        Render::device->UnbindTextures(false);
        Render::BeginColor(Color(0, 0, 0, uint8_t(int(fade * 255.0f) & 0xFF)));
        Render::DrawRect(IRect(0, 0, side, side));
        Render::EndColor();
        Render::device->UnbindTextures(true);
    }
    if (photoMode)
    {
        const float t = std::min(photoTime, 1.0f);
        const FPoint where = PhotoPosition(t);
        const float zoom = PhotoZoom(t);
        // The drawing order swaps with zoom: at the starting zoom of 0.34 the frame is drawn after
        // the photo and covers it, while at the final 1.0 the photo lies on top.
        if (zoom > 0.6f)
            DrawFrameTexture();
        if (photoTexture)
        {
            const float alpha = math::Clamp(0.0f, 1.0f, t * 10.0f);
            const IRect size = photoTexture->GetBitmapRect();
            Render::BeginAlpha(alpha);
            Render::device->SetMatrixMode(Render::MATRIX_WORLD);
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(where.x, where.y, 0.0f));
            Render::device->ScaleUniform(zoom);
            Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), PhotoAngle(t));
            // Shifted by half its size so that zoom and tilt work about the photo's centre.
            photoTexture->DrawIPoint(IPoint(-(size.width / 2), -(size.height / 2)));
            Render::device->SetMatrixMode(Render::MATRIX_WORLD);
            Render::device->PopMatrix();
            Render::EndAlpha();
        }
        if (zoom < 0.6f)
            DrawFrameTexture();
    }
    else
    {
        DrawFrameTexture();
    }
    if (state != STOPPED)
    {
        for (SubtitleEntry& subtitle : subtitles)
        {
            // Comes before the text test, so a subtitle without text still sounds. soundPlayed
            // keeps later frames from starting it again, and the channel is kept for Finish to
            // fade.
            if (!subtitle.soundName.empty() && !subtitle.soundPlayed && clipTime > subtitle.soundStart)
            {
                subtitle.soundPlayed = true;
                subtitle.soundChannel = Sounds().PlaySample(subtitle.soundName);
            }
            if (!(subtitle.start < clipTime && clipTime < subtitle.end) || !subtitle.text)
                continue;
            const FPoint at(float(subtitle.position.x), float(subtitle.position.y));
            // -1 means full strength, with no alpha pair opened. For start 2 and end 5 the text
            // rises until 2.3 and falls from 4.7, standing at 0.5 at both 2.15 and 4.85. In a
            // subtitle shorter than two fades the rise is tested first and wins where they
            // overlap.
            float alpha = -1;
            if (clipTime < subtitle.start + SUBTITLE_FADE)
                alpha = math::Clamp(0.0f, 1.0f, math::Lerp(0.0f, 1.0f, (clipTime - subtitle.start) / SUBTITLE_FADE));
            else if (clipTime > subtitle.end - SUBTITLE_FADE)
                alpha = math::Clamp(0.0f, 1.0f, math::Lerp(0.0f, 1.0f, (subtitle.end - clipTime) / SUBTITLE_FADE));
            if (alpha >= 0)
                Render::BeginAlpha(alpha);
            subtitle.text->Draw(at.x, at.y);
            if (alpha >= 0)
                Render::EndAlpha();
        }
    }
    Render::EndColor();
}
} // namespace GUI

// The factory knows the widgets by these strings, so renaming a class is harmless but changing a
// string is not.
void RegisterMovieWidgets()
{
    WidgetFactory::Register("LayeredAnimation", &WidgetFactory::CreatorOf<GUI::LayeredAnimation>);
    WidgetFactory::Register("MoviePlayerWidget", &WidgetFactory::CreatorOf<GUI::MoviePlayerWidget>);
}
