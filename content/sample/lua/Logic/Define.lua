-- Message ids and stored values the sample shares with its server.
Define = Define or {}

Define.MSG_Login_Request = 10486017   -- 0x00A00101
Define.MSG_Login_Response = 10486018  -- 0x00A00102
Define.MSG_Balance_Change = 10486019  -- 0x00A00103, pushed by the server
-- A watched rewarded advert; the server answers with a balance change.
Define.MSG_Ad_Reward_Claim = 10486032  -- 0x00A00110

-- Login types of the account SDK.
Define.LoginType = { Auto = 0, Guest = 1, FB = 10, SIWA = 16 }

return Define
