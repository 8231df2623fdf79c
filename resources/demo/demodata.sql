-- Demo rows for the stand-in front office: departments, income groups, products and the
-- turnstile definitions. Stays, cards and money rows are in democards.sql. No business date:
-- the program stores today in PTARIH when it is empty. Separator: a line holding ";;".

INSERT INTO DEPARTMANTUR (DEPARTMANTURID, DEPTUR, TURADI) VALUES
  (1, 'T', 'Tahsilat'),
  (2, 'G', 'Gelir')
;;
-- "12" is the desk's default income group of the card fee.
INSERT INTO GELIRGRUP (GELIRGRUPID, GELIRGRUBU, GGADI) VALUES
  (1, '10', 'Spa Gelirleri'),
  (2, '11', 'Havuz Gelirleri'),
  (3, '12', 'Kart Ücreti Gelirleri')
;;
-- The desk's default departments: cash loads and refunds, credit-card loads, card fee.
INSERT INTO DEPARTMAN (DEPARTMANID, DEPT, DEPADI, DEPTUR, GELIRGRUBU, AKTIF) VALUES
  (1, '90', 'Nakit', 'T', NULL, 1),
  (2, '91', 'Kredi Kartı', 'T', NULL, 1),
  (3, '07', 'Kart Ücreti', 'G', '12', 1)
;;
-- Group 1001 finished goods with a price become the desk's tiles; the last two rows
-- show what the tile list leaves out (no price, other group).
INSERT INTO STOK (STOKID, KODU, ADI, GRUP, TURU, BIRIM, KDV, SFIYAT1, SDOVIZ) VALUES
  (1, 'GSM001', 'Havuz Girişi', '1001', 'Mamul', 'Adet', 20, 150, 'TL'),
  (2, 'GSM002', 'Çocuk Havuz Girişi', '1001', 'Mamul', 'Adet', 20, 75, 'TL'),
  (3, 'GSM003', 'Spa Girişi', '1001', 'Mamul', 'Adet', 20, 250, 'TL'),
  (4, 'GSM004', 'Sauna', '1001', 'Mamul', 'Adet', 20, 200, 'TL'),
  (5, 'GSM005', 'Buhar Odası', '1001', 'Mamul', 'Adet', 20, 150, 'TL'),
  (6, 'GSM006', 'Türk Hamamı', '1001', 'Mamul', 'Adet', 20, 300, 'TL'),
  (7, 'GSM007', 'Kese Köpük', '1001', 'Mamul', 'Adet', 20, 350, 'TL'),
  (8, 'GSM008', 'Klasik Masaj (50 dk)', '1001', 'Mamul', 'Seans', 20, 900, 'TL'),
  (9, 'GSM009', 'Aromaterapi Masajı', '1001', 'Mamul', 'Seans', 20, 1100, 'TL'),
  (10, 'GSM010', 'Ücretsiz Giriş', '1001', 'Mamul', 'Adet', 0, 0, 'TL'),
  (11, 'HVL001', 'Havlu', '2001', 'Ticari Mal', 'Adet', 20, 60, 'TL')
;;
-- The turnstiles, the card types they know and which type may pass which turnstile.
INSERT INTO GISEMO_LISTESI (ID, ADI, IP, PORT, DEPT, URUNKODU, AKTIF) VALUES
  (1, 'Havuz Girişi', '192.168.10.21', '4370', '10', 'GSM001', 1),
  (2, 'Spa Girişi', '192.168.10.22', '4370', '10', 'GSM003', 1)
;;
INSERT INTO GISEMO_KART_TURU (ID, SIRA, KARTTURU, HAFTA_GUNLERI, BAGLANTI_TURU) VALUES
  (1, 1, 'Ücretsiz', '1,2,3,4,5,6,7', 0),
  (2, 2, 'Çocuk', '1,2,3,4,5,6,7', 0),
  (3, 3, 'Haftasonu', '1,7', 0)
;;
INSERT INTO GISEMO_KART_IZIN (ID, GISEMOID, KARTTURID) VALUES
  (1, 1, 1),
  (2, 1, 2),
  (3, 2, 1),
  (4, 2, 3)
;;
