// The 2D engine in the shell: started on the application's device before
// the first scene, with the graphics package table of the data tree, the
// package loader thread and the links the scene framework and the loader
// call through; stopped again before the device goes.
#ifndef APP_MAIN_GRAPHICS_BOOT_H
#define APP_MAIN_GRAPHICS_BOOT_H

#include "d3d9lite/d3d9.h"

// The init step: the engine, the table, the loader, the links, the text
// language and the resident packages (stage 0) for the cabinet's region.
// False after a logged reason.
bool StartGraphics(IDirect3DDevice9 *device);
// The start step: the packages every scene shares (stage 2).
bool LoadSharedGraphics();
// The frame's "TL2D Period" step and the engine's part of the render.
void StepGraphicsPeriod();
void RenderGraphics();
// Undoes StartGraphics; nothing when it did not run.
void StopGraphics();

#endif
