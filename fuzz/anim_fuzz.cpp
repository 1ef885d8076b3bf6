// Streamed animations packed in a ".anim" zip, through the resource factory as a description's
// "StreamingAnimations" section does: made from its element (the index is read), then uploaded
// (the frames are read), its frames copied out and released.
#include "FuzzSupport.h"
#include "resources/ResourceFactory.h"
#include "resources/StreamingAnimation.h"

#include <algorithm>
#include <rapidxml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.anim", data, size);
    char element[] = R"(<animation id="fuzz" path="input"/>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(element);
    ResourceFactory& factory = GetResourceFactory();
    if (StreamingAnimationPtr animation = factory.CreateStreamingAnimation(document.first_node()))
    {
        factory.UploadStreamingAnimation(animation.get());
        // Each frame copied into a texture-sized buffer, as the device's streaming upload does.
        if (Render::Detail::AnimationDataProvider* provider = animation->GetProvider())
        {
            const int width = provider->GetTextureWidth(), height = provider->GetTextureHeight();
            std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
            for (int frame = 0; frame < std::min(provider->GetFrameCount(), 4) && !pixels.empty(); ++frame)
            {
                provider->CopyFrame(frame, pixels.data(), width * 4);
                provider->HitTest(frame, width / 2, height / 2);
            }
        }
        factory.ReleaseStreamingAnimation(animation.get());
    }
    Render::StreamingAnimation::ClearTextureCache();
    Fuzz::ResetDevice();
    return 0;
}
