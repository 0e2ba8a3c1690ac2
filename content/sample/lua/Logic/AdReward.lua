-- The lobby's rewarded advert. On the player's first lobby the advert manager shows one; once the
-- player has watched it to the end, the scripts claim the reward from the game server. The claim
-- carries nothing but itself: the server decides what the advert is worth and answers with the new
-- coin balance, which the lobby rolls to like any other balance change.
AdReward = AdReward or {}

AdReward.WatchedKey = "sample_ad_watched"

function AdReward.Offer()
  if AdReward.offered or LocalDatabaseManager.ExistKey(AdReward.WatchedKey) then return end
  if AdManager.IsReleased then return end
  AdReward.offered = true
  AdManager.Instance:ShowRewardBasedVideo(AdReward.OnShown)
end

-- True once the reward is earned; false at once when no advert was ready, in which case the next
-- lobby offers it again. A player who closes the advert early earns nothing and hears nothing.
function AdReward.OnShown(earned)
  if not earned then
    AdReward.offered = nil
    engine.Debug.LogWarning("AdReward: no advert was ready to show")
    return
  end
  -- Marked before the claim: a reward is claimed once, whatever happens to the claim.
  LocalDatabaseManager.SetIntDatabase(AdReward.WatchedKey, 1)
  Lua2CsBridge.GetNetManager():SendFromLua(Define.MSG_Ad_Reward_Claim, "")
  engine.Debug.Log("AdReward: advert watched, reward claimed")
end

return AdReward
