-- Message ids and stored values the sample shares with its server.
Define = Define or {}

Define.MSG_Login_Request = 10486017   -- 0x00A00101
Define.MSG_Login_Response = 10486018  -- 0x00A00102
Define.MSG_Balance_Change = 10486019  -- 0x00A00103, pushed by the server

-- Login types of the account SDK.
Define.LoginType = { Auto = 0, Guest = 1, FB = 10, SIWA = 16 }

return Define
