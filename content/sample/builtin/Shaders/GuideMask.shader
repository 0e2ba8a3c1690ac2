{
  "name": "Custom/UI/GuideMask",
  "renderQueue": 3000,
  "properties": [
    {"name": "_MainTex", "type": "texture"},
    {"name": "_Center", "type": "vector", "default": [0, 0, 0, 0]},
    {"name": "_Silder", "type": "float", "default": 0},
    {"name": "_Ratio", "type": "float", "default": 1}
  ]
}
