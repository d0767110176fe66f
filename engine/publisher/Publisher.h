#pragma once
#include "engine/publisher/IAds.h"
#include "engine/publisher/IAnalytics.h"

namespace engine {

// Where game code finds the ad network and the analytics service. The program installs them before
// it builds the scene (handlers added to a stand-in's ready event are not carried over); tests
// install fakes. Until something is installed, a stand-in answers: no ads, no groups, defaults.
class Publisher {
 public:
  static IAds& Ads();
  static IAnalytics& Analytics();

  // Borrowed, not owned; nullptr brings the stand-in back.
  static void SetAds(IAds* ads);
  static void SetAnalytics(IAnalytics* analytics);
};

}  // namespace engine
