// The developer test table.
#include <cmath>

#include "devtest-acm-export.h"
#include "devtest-camera.h"
#include "devtest-fonts.h"
#include "devtest-glyphs.h"
#include "devtest-render-buffer.h"
#include "devtest-coin-consume.h"
#include "devtest-generator-select.h"
#include "devtest-genmusic.h"
#include "devtest-migration.h"
#include "devtest-particle-emitter.h"
#include "devtest-priority-mask.h"
#include "devtest-registry.h"
#include "devtest-sound-level.h"

const TeldaneTestRow kTeldaneTestRegistry[kTeldaneTestCount] = {
    {CreateQuarn5T8vq7wMigrationChecker, "Quarn5QelMigrationq7wChecker"},
    {CreateQuarn5QelMigrationChecker, "Quarn5QelMigrationChecker"},
    {CreateSimpleCameraPreviewTest, "PlayVideo - CameraPreviewTest"},
    {CreateSoundVolumeTest, "SoundVolumeTest"},
    {CreateAutomaParadiseTest, "Vavodovevo Zizeruzu v3.0"},
    {CreateParticleEmitterTest, "Perticle Emitter Test"},
    {CreatePriorityRangeMaskTest, "Priority Range Mask Test"},
    {CreateIxaRenderBufferTest, "IxaRenderBuffer Test"},
    {CreateFontExTest, "FontEx"},
    {CreateTest1, "Test1"},
    {CreateApealCardMessageExporter, "Apeal Card Message Exporter"},
    {CreateFontRenderingPerformanceTest, "Font Rendering Performance Test"},
    {CreateTL2DFontManagerTest, "TL2DFontManager Test"},
    {CreateTL2DFontManagerTrial, "TL2DFontManager IROIRO Trial"},
    {CreateInformationSceneTest, "Information Scene Test"},
    {CreateKazariRotationTest, "Kazari Rotation Test"},
    {CreateCoinConsumeTest, "Coin Consume Test"},
    {CreateAkaNameTest, "A.K.A. Name Test"},
    {CreateResultPrintSerifTest, "Result Print SERIF Test"},
    {CreateGeneratorSelectTest, "Generator Select Test"},
};

float DecibelToGain(float db) { return std::pow(10.0f, db / 20.0f); }
