#pragma once
#include "engine/core/World.h"

// Small patients for the level tests, registered as the prefabs "Fruits/<name>":
// - TestBerry and TestPlum: a Fruit and a TestTapOperation for Slice and for Stitch.
// - TestSpecs: the same, wearing glasses (a child object "Glasses").
// Each patient is built hidden, as patient templates are. Its face and arm requests are counted
// on a child "Face" (see FaceProbe).
void RegisterTestPatients(engine::World& world);

// The stage-kind table for Slice and Stitch: the TestTapOperation of that kind.
void RegisterTestOperations();
