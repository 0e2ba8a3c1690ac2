-- The lobby's coin shop. Every lobby start asks the store for the shop's product, which also sends
-- again any purchase report the game server has not answered yet (the purchase manager keeps each
-- one until its answer comes). On the player's first lobby it buys a pack of coins, then tells the
-- analytics and the BI pipelines of the purchase.
CoinShop = CoinShop or {}

CoinShop.ProductId = "coins_100"
CoinShop.BoughtKey = "sample_coins_bought"
CoinShop.EventName = "coins_purchase"

function CoinShop.Open()
  if CoinShop.opened then return end
  CoinShop.opened = true
  local ids = System.Collections.Generic.List_string.New()
  ids:Add(CoinShop.ProductId)
  Lua2CsBridge.GetIapManger():AddProduct(ids, CoinShop.OnReady)
end

function CoinShop.OnReady(products)
  if LocalDatabaseManager.ExistKey(CoinShop.BoughtKey) then return end
  if products == nil or products.Count == 0 then
    engine.Debug.LogWarning("CoinShop: the store sells no " .. CoinShop.ProductId)
    return
  end
  local offer = products[0]
  CoinShop.offer = {product_id = offer.ProductId, currency = offer.Currency, price = offer.Price}
  -- Marked before buying, so that a failed run does not buy twice.
  LocalDatabaseManager.SetIntDatabase(CoinShop.BoughtKey, 1)
  local payload = "lobby-" .. tostring((PlayerDataManager.player or {}).player_id or 0)
  Lua2CsBridge.GetIapManger():BuyProductByID(CoinShop.ProductId, payload, CoinShop.OnResult)
end

function CoinShop.OnResult(product)
  if product == nil then
    engine.Debug.LogWarning("CoinShop: the purchase of " .. CoinShop.ProductId .. " failed")
    return
  end
  -- The facts are those of the offer the player was shown (product.definition.id names what was bought).
  local facts = CoinShop.offer
  Lua2CsBridge.TraceTDEvent(CoinShop.EventName, facts)
  Lua2CsBridge.TraceBIEvent(CoinShop.EventName, facts)
  engine.Debug.Log("CoinShop: bought " .. facts.product_id)
end

return CoinShop
