#pragma once

#include <nlohmann/json.hpp>

namespace club_client {

// What the outside services' stand-ins received during the run, for the run's report: the store's
// calls, the analytics events tracked, the events logged to the messaging service, the purchase
// reports still waiting for the game server's answer, the rewarded adverts shown, and the app link
// the app was launched with and the value the host kept of it for the scripts. Main thread only.
nlohmann::json StandInRecord();

}  // namespace club_client
