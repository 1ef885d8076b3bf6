// Particle effect files in their binary form (".pbi"): EffectLibrary::LoadBinary, then each effect
// run and drawn for a few steps from a copy.
#include "FuzzSupport.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.pbi", data, size);
    EffectLibrary& library = EffectLibrary::Instance();
    if (library.LoadBinary("input.pbi", "fuzz"))
    {
        for (ParticleEffect* prototype : library.Effects())
        {
            ParticleEffect effect(prototype);
            effect.Reset();
            for (int step = 0; step < 4; ++step)
            {
                effect.Update(0.25f);
                effect.Draw(nullptr);
            }
        }
    }
    library.Clear();
    return 0;
}
